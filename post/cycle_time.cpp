/*
 * Turns the lines of an NC program into a time in minutes and shows it in an information box.
 * EstimateCycleTime opens the program, falling back on the installed dialog, and SumCycleTime
 * feeds it through one estimator. Each line updates the modal feed, G code and axis positions,
 * which later lines inherit, so lines must arrive in program order.
 */
#include "post/cycle_time.h"

#include "kernel/geo_point.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"

#include <cmath>
#include <utility>

namespace {

// Built on first use, so a hook can be installed even during static initialization.
CycleTimeFileDialog& file_dialog() {
  static CycleTimeFileDialog dialog;
  return dialog;
}

bool known(double v) { return v != kNcUnknownPosition; }

void show_info(std::string_view text) { win::message_box(text, {}, win::MB_OK | win::MB_ICONINFORMATION); }

}  // namespace

void CycleTimeEstimator::AddLine(std::string_view line) {
  const NcLineWords w = ScanNcLine(line);
  // A tool line changes nothing, whatever else it holds.
  if (w.tool) return;
  if (w.hasF && w.f > 0.0) m_feed = w.f;
  if (w.hasG) m_modalG = w.g;
  for (int a = 0; a < NC_AXES; ++a)
    if (w.hasAxis[a]) m_current[a] = w.axis[a];
  if (!w.motion) return;

  if (m_modalG == 0 || m_modalG == 1) {
    if (m_started) {
      geo_point_3d from{}, to{m_current[NC_X], m_current[NC_Y], m_current[NC_Z]};
      double* f[3] = {&from.x, &from.y, &from.z};
      // An axis with no earlier position starts at its target and so adds no length.
      for (int a = NC_X; a <= NC_Z; ++a) *f[a] = known(m_previous[a]) ? m_previous[a] : m_current[a];
      const double d = geo_distance_3d(&from, &to);
      m_distance += d;
      m_minutes += m_modalG == 1 ? d / m_feed : d * 0.005;
      // The rotary axis travels at the radius Z; an unknown Z gives no travel.
      if (known(m_previous[NC_A]) && m_previous[NC_A] != m_current[NC_A] && known(m_current[NC_Z])) {
        // A 90 degree turn at Z 10 gives 90 / 360 * 2 pi * 10, about 15.7 units.
        const double travel = std::fabs(m_current[NC_A] - m_previous[NC_A]) / 360.0 * GEO_TWO_PI *
                              std::fabs(m_current[NC_Z]);
        m_distance += travel;
        m_minutes += travel / m_feed;
      }
    }
    m_started = true;
  }
  // Arcs get here too, so the next straight move starts from the arc's end.
  for (int a = 0; a < NC_AXES; ++a) m_previous[a] = m_current[a];
}

bool CycleTimeEstimator::AddFile(std::FILE* in) {
  std::string line;
  while (ReadNcLine(in, line)) AddLine(line);
  return !std::ferror(in);
}

void SumCycleTime(std::FILE* in, const CycleTimeTexts& texts) {
  CycleTimeEstimator estimate;
  estimate.AddFile(in);
  std::string text(texts.result);
  const std::size_t at = text.find("%f");
  if (at != std::string::npos) text.replace(at, 2, win::format_fixed(estimate.Minutes(), 6));
  show_info(text);
}

void EstimateCycleTime(const std::string& path, const CycleTimeTexts& texts) {
  std::FILE* in = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!in) {
    std::optional<std::string> chosen;
    // An empty std::function throws when called, hence the test.
    if (file_dialog()) chosen = file_dialog()({.filter = std::string(kCycleTimeFileFilter), .kind = win::FileKind::nc});
    if (chosen && !chosen->empty()) in = std::fopen(chosen->c_str(), "rb");
  }
  if (!in) {
    show_info(texts.notFound);
    return;
  }
  SumCycleTime(in, texts);
  // SumCycleTime leaves the file open, so it is closed here.
  std::fclose(in);
}

CycleTimeFileDialog SetCycleTimeFileDialog(CycleTimeFileDialog dialog) {
  return std::exchange(file_dialog(), std::move(dialog));
}
