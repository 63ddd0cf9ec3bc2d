// Bitmaps of the main frame: the toolbar strips and the program icon.
// Written by make_frame_bitmaps.py; draw changes there.
#include "app/karatool/karatool_ids.h"
#include "resources/karatool/resources.h"

namespace karatool {
namespace {

// The text is a list of pairs separated by spaces: one key character, then a colour as six
// hexadecimal digits. The # is an ordinary key here and does not introduce a colour. All three
// bitmaps use this one palette, so a change to a colour shows wherever its letter occurs: d is the
// ground of the program icon and also a shade in both toolbar strips. A letter used in the pixels
// must have a pair here. A new shade for one picture alone therefore needs a new letter and not a
// new value for an old one.
constexpr std::string_view kPalette = "g C0C0C0 # 202020 w FFFFFF l E0E0E0 m A0A0A0 b 2060C0 c 70A0E0 d 10408A y F0C040 o C09020 r C02020 k D4A017 h F8E08A";

// The compiler joins the adjacent literals into one string with no mark between the rows, so a row
// ends only because the width in kBitmaps says so. There are 15 rows of 144 characters, 2160 in
// all, and the pixel at column x of row y is character y x 144 + x, counting from 0. The first #
// of the first image is in row 1 at column 3, so it is character 147. One character too many or
// too few shifts all the pixels after it. The nine images stand side by side, 16 columns each, and
// the last begins at column 128.
constexpr std::string_view kSmall =
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggdgggggggg"
    "ggg########ggggggggg####gggggggggggg####gggggggggggg####ggggggggggggb########m#gggggl########m#gggggm########b#gggggb########d#gggggdddbdddggggg"
    "ggg#wwwwww##gggggg##wwww##gggggggg##wwww##gggggggg##wwww##gggggggggb#bbbbbbbm##ggggl#lllllllm##ggggm#mmmmmmmb##ggggb#bbbbbbbd##ggggdbbbbbbbdgggg"
    "ggg#wwwwww#w#ggggg#wwwwww#gggggggg#wwwwww#gggggggg#wwwwww#ggggggggb#bbbbbbbm#m#gggl#lllllllm#m#gggm#mmmmmmmb#b#gggb#bbbbbbbd#d#gggdbbbwwwbbbdggg"
    "ggg#wwwwww####ggg#wwbbwbbw#gggggg#wwwwbwww#gggggg#wwwwwwww#ggggggb#bbbbbbbm#mm#ggl#lllllllm#mm#ggm#mmmmmmmb#bb#ggb#bbbbbbbd#dd#ggdbbbbwbbwbbbdgg"
    "ggg#wwwwwwwww#ggg#wwbwwwbw#gggggg#wwwwbwww#gggggg#wwwwwwww#gggggg##########mmm#gg##########mmm#gg##########bbb#gg##########ddd#ggdbbbbbbbwbbbdgg"
    "ggg#wwwwwwwww#ggg#wwwwwwww#gggggg#wwbbbbbw#gggggg#wwbbbbbw#gggggg#llllllll#mmm#gg#bbbbbbbb#mmm#gg#llllllll#bbb#gg#cccccccc#ddd#ggdbbbbbbwbbbbdgg"
    "ggg#wwwwwwwww#ggg#wwbwwwbw#gggggg#wwwwbwww#gggggg#wwwwwwww#gggggg#llllllll#mmm#gg#bbbbbbbb#mmm#gg#llllllll#bbb#gg#cccccccc#ddd#gdbbbbbbwbbbbbbdg"
    "ggg#wwwwwwwww#gggg#wbbwbb#gggggggg#wwwbww#gggggggg#wwwwww#ggggggg#llllllll#mmm#gg#bbbbbbbb#mmm#gg#llllllll#bbb#gg#cccccccc#ddd#ggdbbbbbbbbbbbdgg"
    "ggg#wwwwwwwww#gggg##wwww##gggggggg##wwww##gggggggg##wwww##ggggggg#llllllll#mmm#gg#bbbbbbbb#mmm#gg#llllllll#bbb#gg#cccccccc#ddd#ggdbbbbbwbbbbbdgg"
    "ggg#wwwwwwwww#gggggg####gg##gggggggg####gg##gggggggg####gg##ggggg#llllllll#mmg#gg#bbbbbbbb#mmg#gg#llllllll#bbg#gg#cccccccc#ddg#ggdbbbbbbbbbbbdgg"
    "ggg#wwwwwwwww#gggggggggggg###ggggggggggggg###ggggggggggggg###gggg#llllllll#mg#ggg#bbbbbbbb#mg#ggg#llllllll#bg#ggg#cccccccc#dg#ggggdbbbbbbbbbdggg"
    "ggg#wwwwwwwww#ggggggggggggg###ggggggggggggg###ggggggggggggg###ggg#llllllll#g#gggg#bbbbbbbb#g#gggg#llllllll#g#gggg#cccccccc#g#ggggggdbbbbbbbdgggg"
    "ggg#wwwwwwwww#gggggggggggggg###ggggggggggggg###ggggggggggggg###gg#llllllll##ggggg#bbbbbbbb##ggggg#llllllll##ggggg#cccccccc##ggggggggdddbdddggggg"
    "ggg###########ggggggggggggggg##gggggggggggggg##gggggggggggggg##gg##########gggggg##########gggggg##########gggggg##########ggggggggggggdgggggggg";

// The layout is that of kSmall with other numbers: 30 rows of 448 characters, 13440 in all, with
// 14 images of 32 columns side by side. The pictures are drawn on a 16 x 15 grid and doubled, so
// the characters come in equal pairs and the rows do too; one dot of the grid is a block of 2 x 2
// characters. The first # of image 0 is at grid column 3 and row 1, hence at column 6 and row 2,
// which is character 2 x 448 + 6 = 902. An edit to a single character or row would break the
// doubling.
constexpr std::string_view kLarge =
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggddgggggggggggggggg"
    "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggddgggggggggggggggg"
    "gggggg################gggggggggggggggggggggggggggggggggggggggggggg############################gggggggggg################gggggggggggggggg########gggggggggggggggggggggggg########gggggggggggggggggggggggg########gggggggggggggggggggggggg########gggggggggggggggggggggggg########ggggggggggggggggggggggggbb################mm##ggggggggggll################mm##ggggggggggmm################bb##ggggggggggbb################dd##ggggggggggddddddbbddddddgggggggggg"
    "gggggg################gggggggggggggggggggggggggggggggggggggggggggg############################gggggggggg################gggggggggggggggg########gggggggggggggggggggggggg########gggggggggggggggggggggggg########gggggggggggggggggggggggg########gggggggggggggggggggggggg########ggggggggggggggggggggggggbb################mm##ggggggggggll################mm##ggggggggggmm################bb##ggggggggggbb################dd##ggggggggggddddddbbddddddgggggggggg"
    "gggggg##wwwwwwwwwwww####gggggggggggggggggggggggggggggggggggggggggg##bbbb##wwwwwwwwddww##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####ggggggggggggggggggbb##bbbbbbbbbbbbbbmm####ggggggggll##llllllllllllllmm####ggggggggmm##mmmmmmmmmmmmmmbb####ggggggggbb##bbbbbbbbbbbbbbdd####ggggggggddbbbbbbbbbbbbbbddgggggggg"
    "gggggg##wwwwwwwwwwww####gggggggggggggggggggggggggggggggggggggggggg##bbbb##wwwwwwwwddww##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####ggggggggggggggggggbb##bbbbbbbbbbbbbbmm####ggggggggll##llllllllllllllmm####ggggggggmm##mmmmmmmmmmmmmmbb####ggggggggbb##bbbbbbbbbbbbbbdd####ggggggggddbbbbbbbbbbbbbbddgggggggg"
    "gggggg##wwwwwwwwwwww##ww##gggggggg############gggggggggggggggggggg##bbbb##wwwwwwwwddww##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##ggggggggggggggggbb##bbbbbbbbbbbbbbmm##mm##ggggggll##llllllllllllllmm##mm##ggggggmm##mmmmmmmmmmmmmmbb##bb##ggggggbb##bbbbbbbbbbbbbbdd##dd##ggggggddbbbbbbbbwwbbbbbbbbddgggggg"
    "gggggg##wwwwwwwwwwww##ww##gggggggg############gggggggggggggggggggg##bbbb##wwwwwwwwddww##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwwwwwww##ggggggggggggggggbb##bbbbbbbbbbbbbbmm##mm##ggggggll##llllllllllllllmm##mm##ggggggmm##mmmmmmmmmmmmmmbb##bb##ggggggbb##bbbbbbbbbbbbbbdd##dd##ggggggddbbbbbbbbwwbbbbbbbbddgggggg"
    "gggggg##wwwwwwwwwwww########gggggg##oooooooo##gggggggggggggggggggg##bbbb##wwwwwwwwddww##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggg##wwwwbbbbwwbbbbww##gggggggggggg##wwwwbbwwbbwwbbww##gggggggggggg##wwwwwwwwbbwwwwww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwwwbbwwwwww##ggggggggggggbb##bbbbbbbbbbbbbbmm##mmmm##ggggll##llllllllllllllmm##mmmm##ggggmm##mmmmmmmmmmmmmmbb##bbbb##ggggbb##bbbbbbbbbbbbbbdd##dddd##ggggddbbbbbbbbbbbbbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwww########gggggg##oooooooo##gggggggggggggggggggg##bbbb##wwwwwwwwddww##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggg##wwwwbbbbwwbbbbww##gggggggggggg##wwwwbbwwbbwwbbww##gggggggggggg##wwwwwwwwbbwwwwww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwwwbbwwwwww##ggggggggggggbb##bbbbbbbbbbbbbbmm##mmmm##ggggll##llllllllllllllmm##mmmm##ggggmm##mmmmmmmmmmmmmmbb##bbbb##ggggbb##bbbbbbbbbbbbbbdd##dddd##ggggddbbbbbbbbbbbbbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##oooooooooo##############gggggg##bbbb##wwwwwwwwddww##bbbb##gggg############################gggg##wwwwbbwwwwwwbbww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwwwbbwwwwww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwbbwwwwwwww##gggggggggggg####################mmmmmm##gggg####################mmmmmm##gggg####################bbbbbb##gggg####################dddddd##ggggddbbbbbbbbwwwwbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##oooooooooo##############gggggg##bbbb##wwwwwwwwddww##bbbb##gggg############################gggg##wwwwbbwwwwwwbbww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwwwbbwwwwww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwbbwwwwwwww##gggggggggggg####################mmmmmm##gggg####################mmmmmm##gggg####################bbbbbb##gggg####################dddddd##ggggddbbbbbbbbwwwwbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##oooooooooooooooooooooo##gggggg##bbbb################bbbb##gggg##mmmmmmmmmmmmmmmmmmmmmmmm##gggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwbbwwwwwwbbww##gggggggggggg##wwwwbbbbbbbbbbww##gggggggggggg##wwwwbbbbbbbbbbww##gggggggggggg##wwwwbbbbbbbbbbww##gggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggggddbbbbbbbbbbwwbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##oooooooooooooooooooooo##gggggg##bbbb################bbbb##gggg##mmmmmmmmmmmmmmmmmmmmmmmm##gggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwbbwwwwwwbbww##gggggggggggg##wwwwbbbbbbbbbbww##gggggggggggg##wwwwbbbbbbbbbbww##gggggggggggg##wwwwbbbbbbbbbbww##gggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggggddbbbbbbbbbbwwbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##oo##########################gg##bbbbbbbbbbbbbbbbbbbbbbbb##gggg##mmmmmmmmmmmmmmmmmmmmbbmm##gggg##wwwwbbwwwwwwbbww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwwwbbwwwwww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwbbwwwwwwww##gggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggddbbbbbbbbbbbbwwbbbbbbbbbbbbddgg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##oo##########################gg##bbbbbbbbbbbbbbbbbbbbbbbb##gggg##mmmmmmmmmmmmmmmmmmmmbbmm##gggg##wwwwbbwwwwwwbbww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwwwbbwwwwww##gggggggggggg##wwwwwwwwwwwwwwww##gggggggggggg##wwwwwwbbwwwwwwww##gggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggddbbbbbbbbbbbbwwbbbbbbbbbbbbddgg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##yy##yyyyyyyyyyyyyyyyyyyygg##gg##bbbbbbbbbbbbbbbbbbbbbbbb##gggg##mmmmmmmmmmmmmmmmmmmmmmmm##gggggg##wwbbbbwwbbbb##gggggggggggggggg##wwbbwwbbwwbb##gggggggggggggggg##wwwwwwbbwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwbbwwww##gggggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggggddbbbbbbbbbbwwbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##yy##yyyyyyyyyyyyyyyyyyyygg##gg##bbbbbbbbbbbbbbbbbbbbbbbb##gggg##mmmmmmmmmmmmmmmmmmmmmmmm##gggggg##wwbbbbwwbbbb##gggggggggggggggg##wwbbwwbbwwbb##gggggggggggggggg##wwwwwwbbwwww##gggggggggggggggg##wwwwwwwwwwww##gggggggggggggggg##wwwwwwbbwwww##gggggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggggddbbbbbbbbbbwwbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg####yyyyyyyyyyyyyyyyyyyyyy##gggg##bbbb################bbbb##gggg##mmmm################mmmm##gggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggggddbbbbbbbbwwwwwwbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg####yyyyyyyyyyyyyyyyyyyyyy##gggg##bbbb################bbbb##gggg##mmmm################mmmm##gggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggggg####wwwwwwww####gggggggggggggg##llllllllllllllll##mmmmmm##gggg##bbbbbbbbbbbbbbbb##mmmmmm##gggg##llllllllllllllll##bbbbbb##gggg##cccccccccccccccc##dddddd##ggggddbbbbbbbbwwwwwwbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg####yyyyyyyyyyyyyyyyyyyyyy##gggg##bbbb##llllllllllll##bbbb##gggg##mmmm##wwwwwwwwwwww##mmmm##gggggggggg########gggg####gggggggggggggggg########gggg####gggggggggggggggg########gggg####gggggggggggggggg########gggg####gggggggggggggggg########gggg####gggggggggg##llllllllllllllll##mmmmgg##gggg##bbbbbbbbbbbbbbbb##mmmmgg##gggg##llllllllllllllll##bbbbgg##gggg##cccccccccccccccc##ddddgg##ggggddbbbbbbbbbbbbbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg####yyyyyyyyyyyyyyyyyyyyyy##gggg##bbbb##llllllllllll##bbbb##gggg##mmmm##wwwwwwwwwwww##mmmm##gggggggggg########gggg####gggggggggggggggg########gggg####gggggggggggggggg########gggg####gggggggggggggggg########gggg####gggggggggggggggg########gggg####gggggggggg##llllllllllllllll##mmmmgg##gggg##bbbbbbbbbbbbbbbb##mmmmgg##gggg##llllllllllllllll##bbbbgg##gggg##cccccccccccccccc##ddddgg##ggggddbbbbbbbbbbbbbbbbbbbbbbddgggg"
    "gggggg##wwwwwwwwwwwwwwwwww##ggggggyy##yyyyyyyyyyyyyyyyyyyy####gggg##bbbb##llllllllllll##bbbb##gggg########ww########ww########gggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggg##llllllllllllllll##mmgg##gggggg##bbbbbbbbbbbbbbbb##mmgg##gggggg##llllllllllllllll##bbgg##gggggg##cccccccccccccccc##ddgg##ggggggggddbbbbbbbbbbbbbbbbbbddgggggg"
    "gggggg##wwwwwwwwwwwwwwwwww##ggggggyy##yyyyyyyyyyyyyyyyyyyy####gggg##bbbb##llllllllllll##bbbb##gggg########ww########ww########gggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggg##llllllllllllllll##mmgg##gggggg##bbbbbbbbbbbbbbbb##mmgg##gggggg##llllllllllllllll##bbgg##gggggg##cccccccccccccccc##ddgg##ggggggggddbbbbbbbbbbbbbbbbbbddgggggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##yyyyyyyyyyyyyyyyyyyyyy##gggggg##bbbb##llllllllllll##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggg##llllllllllllllll##gg##gggggggg##bbbbbbbbbbbbbbbb##gg##gggggggg##llllllllllllllll##gg##gggggggg##cccccccccccccccc##gg##ggggggggggggddbbbbbbbbbbbbbbddgggggggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##yyyyyyyyyyyyyyyyyyyyyy##gggggg##bbbb##llllllllllll##bbbb##gggggggggg##wwwwwwwwwwww##gggggggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggg##llllllllllllllll##gg##gggggggg##bbbbbbbbbbbbbbbb##gg##gggggggg##llllllllllllllll##gg##gggggggg##cccccccccccccccc##gg##ggggggggggggddbbbbbbbbbbbbbbddgggggggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##########################gggggg############################gggggggggg##wwwwwwwwwwww##gggggggggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggg##llllllllllllllll####gggggggggg##bbbbbbbbbbbbbbbb####gggggggggg##llllllllllllllll####gggggggggg##cccccccccccccccc####ggggggggggggggggddddddbbddddddgggggggggg"
    "gggggg##wwwwwwwwwwwwwwwwww##gggggg##########################gggggg############################gggggggggg##wwwwwwwwwwww##gggggggggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggggggggggggggggggggggggg######gggg##llllllllllllllll####gggggggggg##bbbbbbbbbbbbbbbb####gggggggggg##llllllllllllllll####gggggggggg##cccccccccccccccc####ggggggggggggggggddddddbbddddddgggggggggg"
    "gggggg######################gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg################gggggggggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggg####################gggggggggggg####################gggggggggggg####################gggggggggggg####################ggggggggggggggggggggggggddgggggggggggggggg"
    "gggggg######################gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg################gggggggggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggggggggggggggggggggggggggg####gggg####################gggggggggggg####################gggggggggggg####################gggggggggggg####################ggggggggggggggggggggggggddgggggggggggggggg";

// The icon has 32 rows of 32 characters, 1024 in all, and is drawn at full size without the
// doubling of kLarge, so its curve moves by single pixels. It is a ring outlined in o, filled with
// h in its upper part and with k from row 15 down, which gives it a lit and a shaded half. Rows 0
// to 7 are plain ground; the outline begins in row 8 at column 14, which is character 8 x 32 + 14
// = 270, and ends in row 25. The ground is the colour d right to the edges, inside the ring as
// well as outside it.
constexpr std::string_view kIcon =
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "ddddddddddddddoooodddddddddddddd"
    "dddddddddooohhhhhhhhoooddddddddd"
    "dddddddoohhhhhhhhhhhhhhooddddddd"
    "ddddddohhhhhhhoooohhhhhhhodddddd"
    "dddddohhhhhoddddddddohhhhhoddddd"
    "ddddohhhhoddddddddddddohhhhodddd"
    "dddohhhhoddddddddddddddohhhhoddd"
    "dddokkkoddddddddddddddddokkkoddd"
    "dddokkkoddddddddddddddddokkkoddd"
    "dddokkkoddddddddddddddddokkkoddd"
    "dddokkkoddddddddddddddddokkkoddd"
    "dddokkkkoddddddddddddddokkkkoddd"
    "ddddokkkkoddddddddddddokkkkodddd"
    "dddddokkkkkoddddddddokkkkkoddddd"
    "ddddddokkkkkkkooookkkkkkkodddddd"
    "dddddddookkkkkkkkkkkkkkooddddddd"
    "dddddddddoookkkkkkkkoooddddddddd"
    "ddddddddddddddoooodddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddd";

// A row gives the id, the width, the height, the palette and the pixels. The width times the
// height must equal the length of the pixel string: 144 x 15 = 2160, 448 x 30 = 13440 and 32 x 32
// = 1024. For the strips the width must also be the number of images times the button width in
// kToolbars, so a tenth small button image makes the small strip 160 wide and lengthens each of
// its rows by 16. An image put in the middle of a strip also renumbers those after it, and the
// button tables refer to them by number.
constexpr ui::BitmapTemplate kBitmaps[] = {
    {kSmallToolbarBitmap, 144, 15, kPalette, kSmall},
    {kLargeToolbarBitmap, 448, 30, kPalette, kLarge},
    {kProgramIconBitmap, 32, 32, kPalette, kIcon},
};

}  // namespace

// The tables above have internal linkage, so this function is how frame_resources() reaches them
// from another source file. The span carries the address and the number of rows, taken from the
// array itself, so a new bitmap needs only a new row in kBitmaps. Nothing is copied and the caller
// owns nothing. The array is constexpr with static storage, so it is ready before any code runs
// and the span stays valid until the program ends; a call made during the start-up of another
// source file gets the complete table too.
std::span<const ui::BitmapTemplate> frame_bitmap_table() { return kBitmaps; }

}  // namespace karatool
