// The model's colour in pictures of the view: the blue material of the first stroke,
// lit (a dark to full blue with hardly any red or green).
#pragma once

#include <cstdint>

namespace testview {

inline bool is_model_colour(const std::uint8_t* rgb) { return rgb[2] > 60 && rgb[0] < 40 && rgb[1] < 40; }

}  // namespace testview
