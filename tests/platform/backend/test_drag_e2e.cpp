// The real binary in a real X window (Xvfb): a mouse drag and a held arrow key made by xdotool
// must arrive as the pointer's press, drag and release, in bottom-left pixel coordinates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/gl_test_util.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

bool OnPath(const char* tool) {
    std::string command = std::string("command -v ") + tool + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct PointerLine {
    std::string what;
    int x = 0, y = 0;
};

// "[info] pointer down 270 240" lines, in order.
std::vector<PointerLine> PointerLines(const std::string& log) {
    std::vector<PointerLine> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag, pointer;
        PointerLine p;
        if (words >> tag >> pointer >> p.what >> p.x >> p.y && tag == "[info]" && pointer == "pointer") {
            out.push_back(p);
        }
    }
    return out;
}

// Starts the app with --log, waits for its window, drags the mouse across its lower half, then
// holds Right for a moment. Writes app.err (the log), geometry ("W H") or nowindow to dir.
const char* kScript = R"(#!/bin/sh
"$RUNWAY" --log --seconds 30 > "$OUT/app.out" 2> "$OUT/app.err" &
APP=$!
alive() { [ -r /proc/$APP/status ] && ! grep -q '^State:.*Z' /proc/$APP/status; }
WID=""
i=0
while [ $i -lt 200 ] && alive; do
    WID=$(xdotool search --onlyvisible --pid $APP 2>/dev/null | head -n 1)
    [ -n "$WID" ] && break
    sleep 0.1
    i=$((i + 1))
done
if [ -z "$WID" ]; then
    touch "$OUT/nowindow"
    kill $APP 2>/dev/null; wait $APP
    exit 0
fi
sleep 1
eval $(xdotool getwindowgeometry --shell $WID)
echo "$WIDTH $HEIGHT" > "$OUT/geometry"
X0=$((WIDTH / 2)); X1=$((WIDTH * 3 / 4)); XM=$(((X0 + X1) / 2)); Y=$((HEIGHT * 3 / 4))
xdotool mousemove --window $WID $X0 $Y; sleep 0.3
xdotool mousedown 1; sleep 0.3
xdotool mousemove --window $WID $XM $Y; sleep 0.2
xdotool mousemove --window $WID $X1 $Y; sleep 0.3
xdotool mouseup 1; sleep 0.3
xdotool windowfocus --sync $WID 2>/dev/null; sleep 0.2
xdotool keydown Right; sleep 0.6
xdotool keyup Right; sleep 0.5
kill $APP 2>/dev/null; wait $APP
exit 0
)";

TEST(DragEndToEnd, XEventsReachThePointer) {
    const fs::path binary = RUNWAY_BINARY;
    if (!fs::exists(binary)) RW_SKIP_UNLESS_CI("runway is not built");
    if (!OnPath("xvfb-run") || !OnPath("xdotool")) RW_SKIP_UNLESS_CI("needs xvfb-run and xdotool");

    const rw::test::TempDir dir("rw_drag_e2e");
    rw::test::WriteFile(dir / "drive.sh", kScript);
    // SDL_AUDIODRIVER is unset so that the game meets the machine's real lack of a sound device.
    std::string command = "env -u SDL_AUDIODRIVER RUNWAY='" + binary.string() + "' OUT='" + dir.path().string() +
                          "' timeout 120 xvfb-run -a -s '-screen 0 1600x2000x24' sh '" +
                          (dir / "drive.sh").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    if (fs::exists(dir / "nowindow")) {
        std::string log = rw::test::ReadFile(dir / "app.err");
        RW_SKIP_UNLESS_CI("runway opened no window under Xvfb; its log:\n" << log);
    }
    int width = 0, height = 0;
    std::istringstream(rw::test::ReadFile(dir / "geometry")) >> width >> height;
    const std::string log = rw::test::ReadFile(dir / "app.err");
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // The press and release of the drag, bottom-left origin; claims by the UI may come between.
    std::vector<PointerLine> presses;
    for (const auto& p : PointerLines(log)) {
        if (p.what != "claimed") presses.push_back(p);
    }
    ASSERT_GE(presses.size(), 4u) << log;
    const int x0 = width / 2, x1 = width * 3 / 4, y = height - height * 3 / 4;
    EXPECT_EQ(presses[0].what, "down");
    EXPECT_NEAR(presses[0].x, x0, 2);
    EXPECT_NEAR(presses[0].y, y, 2);
    EXPECT_EQ(presses[1].what, "up");
    EXPECT_NEAR(presses[1].x, x1, 2);
    EXPECT_NEAR(presses[1].y, y, 2);

    // The held arrow key: a virtual press at the centre that moved right before its release.
    EXPECT_EQ(presses[2].what, "down");
    EXPECT_NEAR(presses[2].x, width / 2, 2);
    EXPECT_NEAR(presses[2].y, height / 2, 2);
    EXPECT_EQ(presses[3].what, "up");
    EXPECT_GT(presses[3].x, width / 2 + width / 20) << log;

    // No sound card under Xvfb: silence, never an error line.
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("ALSA lib"), std::string::npos) << log;
}

}  // namespace
