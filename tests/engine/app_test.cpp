// The App run headless in-process: frame limits, scripts, traces and screenshots.
#include "engine/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <tuple>

#include "app_internal.h"
#include "engine/error.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {
// Runs the App inside the test process with options and small scripts, then judges it by its exit
// code and by the files it leaves: screenshots, traces and frame times. Each test has a temporary
// folder for its scripts, output and data. Pictures are checked by pixel on the 720 x 1280 design,
// where world (0, 0) is the centre and y grows upwards, so world (x, y) is pixel (360 + x, 640 -
// y). Window tests use SDL's dummy driver instead of run(), which forces headless. The two suites
// at the end call the placement functions directly, without an App.
class AppTest : public EngineTest {
 protected:
  // The red box covers pixels 60 to 260 across and 290 to 390 down; the label covers 160 to 560
  // across and 780 to 900 down. Pixel checks below rely on these places, so moving a node here
  // means moving them as well. Runs that name no scene show this one.
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running side by side out of each other's folder.
    tmp = fs::temp_directory_path() / ("bv-app-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    World::get().registerScene("Shot", [](Node& root) {
      Node* img = root.createChild("Red");
      img->setSize({200, 100});
      img->setLocalPosition(-200, 300);
      img->addComponent<Image>()->setColor(Color(1, 0, 0, 1));
      Node* label = root.createChild("Label");
      label->setSize({400, 120});
      label->setLocalPosition(0, -200);
      auto* t = label->addComponent<Text>("弹球游戏", 72);
      t->setColor(Color(1, 1, 1, 1));
    });
  }
  // Removes the whole folder, data and pictures included, so nothing a run stored reaches the next
  // test.
  void TearDown() override {
    fs::remove_all(tmp);
    EngineTest::TearDown();
  }
  // Takes the options by value, so forcing headless and the data folder does not touch the
  // caller's copy. Runs within one test share that data folder. The App is destroyed before the
  // caller looks at the result.
  int run(AppOptions o) {
    o.headless = true;
    o.dataDir = (tmp / "data").string();
    App app(o);
    return app.run();
  }
  // The temporary stream closes at the end of its statement, so the file is complete on disk
  // before its path is handed to an App.
  std::string write(const std::string& name, const std::string& text) {
    std::string f = (tmp / name).string();
    std::ofstream(f) << text;
    return f;
  }
  fs::path tmp;
};

// The pitch is in bytes and may include padding, so it is divided by 4 to step in 32-bit pixels.
// Callers therefore convert to ARGB8888 first, and x and y must lie inside the surface.
Uint32 pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
}  // namespace

TEST_F(AppTest, HeadlessScreenshotShowsImagesAndChineseGlyphs) {
  // Without a font that has the glyph, the bright-pixel count below would fail for a reason that
  // has nothing to do with the App.
  ASSERT_TRUE(fontCovers(U'弹')) << "a CJK font must be found (fonts-wqy-microhei): " << fontPath();
  AppOptions o;
  o.frames = 3;
  o.screenshot = (tmp / "s.png").string();
  // Taken at frame 2 of 3, so the picture comes from the middle of the run and not from its last
  // frame.
  o.atFrame = 2;
  ASSERT_EQ(run(o), 0);
  SDL_Surface* raw = IMG_Load(o.screenshot.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  // The red image: centre at world (-200, 300) -> pixel (160, 340).
  EXPECT_EQ(pixel(s, 160, 340) & 0xFFFFFF, 0xFF0000u);
  // The box starts at pixel 60, so 40 is just to its left on the same row. The mask drops alpha
  // from the comparison.
  EXPECT_NE(pixel(s, 40, 340) & 0xFFFFFF, 0xFF0000u) << "outside the image";
  // The label: count bright pixels in its box and compare with the background elsewhere.
  int bright = 0;
  // Looks at the low byte, which is blue in ARGB8888. White text has 255 there, while the red box
  // has 0 and the background 32, so a limit of 200 counts the text alone.
  for (int y = 780; y < 900; ++y)
    for (int x = 160; x < 560; ++x)
      if ((pixel(s, x, y) & 0xFF) > 200) ++bright;
  EXPECT_GT(bright, 2000) << "four Chinese glyphs at 72 px light many pixels";
  int strayBright = 0;
  // A strip of the same width below the label, where nothing is drawn; it shows that the count
  // above comes from the glyphs.
  for (int y = 1100; y < 1200; ++y)
    for (int x = 160; x < 560; ++x)
      if ((pixel(s, x, y) & 0xFF) > 200) ++strayBright;
  EXPECT_EQ(strayBright, 0);
  SDL_FreeSurface(s);
}

// The unknown command stands on the second line, and lines are counted from 1. The message must
// give both the number and the line's text, so that a script writer can find it.
TEST_F(AppTest, BadScriptLineExitsWithCode2) {
  AppOptions o;
  o.script = write("bad.txt", "frames 1\njump 4\n");
  // Capture starts before the run and ends after it, as the message goes to stderr and not to the
  // test's log list.
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(o), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script line 2"), std::string::npos) << err;
  EXPECT_NE(err.find("jump 4"), std::string::npos) << err;
}

TEST_F(AppTest, ScriptRunsToQuitAndTraceRecordsSceneAndLog) {
  AppOptions o;
  // The script sets the length of the run here; quit 0 also supplies the exit code that is
  // checked.
  o.script = write("ok.txt", "frames 3\nscreenshot " + (tmp / "mid.png").string() + "\nquit 0\n");
  o.trace = (tmp / "t.jsonl").string();
  EXPECT_EQ(run(o), 0);
  EXPECT_TRUE(fs::exists(tmp / "mid.png"));
  std::ifstream in(o.trace);
  std::string line;
  bool scene = false, log = false;
  while (std::getline(in, line)) {
    // Each line is a JSON object by itself, so the file can be read line by line. A malformed line
    // makes parse throw, which fails the test.
    auto j = nlohmann::json::parse(line);
    // frame and kind are common to all entries; the other fields depend on the kind.
    ASSERT_TRUE(j.contains("frame") && j.contains("kind")) << line;
    if (j["kind"] == "scene" && j["name"] == "Shot") scene = true;
    if (j["kind"] == "log" && j.contains("level") && j.contains("text")) log = true;
  }
  EXPECT_TRUE(scene);
  EXPECT_TRUE(log);
}

// One line a frame (the first has no start on the clock to time from), each a number of
// milliseconds; a file that cannot be written ends the run at once with the reason.
TEST_F(AppTest, FrameTimesGiveEachFramesWorkAndAnUnwritableFileIsRefused) {
  AppOptions o;
  o.script = write("f.txt", "frames 4\nquit 0\n");
  o.frameTimes = (tmp / "times.txt").string();
  EXPECT_EQ(run(o), 0);
  std::ifstream in(o.frameTimes);
  std::vector<double> ms;
  // Reading stops at the first thing that is not a number, so eof() afterwards tells a clean end
  // from a stray word in the file.
  for (double v; in >> v;) ms.push_back(v);
  EXPECT_TRUE(in.eof()) << "only numbers";
  // Four frames less the untimed first one leave three lines at least.
  EXPECT_GE(ms.size(), 3u);
  for (double v : ms) EXPECT_TRUE(v >= 0 && v < 10000) << v;
  AppOptions bad;
  bad.script = o.script;
  // The parent folder does not exist, so the file cannot be created.
  bad.frameTimes = (tmp / "no-such-folder" / "times.txt").string();
  testing::internal::CaptureStderr();
  // The same code 2 as for a bad script line: the run is refused because of what it was given.
  EXPECT_EQ(run(bad), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("frame times file"), std::string::npos) << err;
}

TEST_F(AppTest, CommandLineOptions) {
  // args is a copy that lives for the call, and argv points into its strings. The program name
  // goes first, as in a real command line.
  auto parse = [](std::vector<std::string> args, AppOptions& o, std::string& err) {
    std::vector<char*> argv{const_cast<char*>("brickvolley")};
    for (auto& a : args) argv.push_back(a.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, err);
  };
  AppOptions o;
  std::string err;
  ASSERT_TRUE(parse({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--scene", "GameScene", "--screenshot",
                     "a.png", "--at-frame", "5", "--streaming-assets", tmp.string(), "--frame-times", "f.txt"},
                    o, err));
  EXPECT_EQ(o.frameTimes, "f.txt");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.scene, "GameScene");
  EXPECT_EQ(o.atFrame, 5);
  EXPECT_EQ(o.streamingDir, tmp.string());
  // An existing file that is not a folder, for the --streaming-assets case in the table; --script
  // gets the reverse, a folder where a file is wanted.
  std::ofstream(tmp / "s.txt") << "frames 1\n";
  // Each bad command line comes with a piece of text its message has to contain, so the user
  // learns which option was wrong and not merely that one was.
  struct Bad {
    std::vector<std::string> args;
    const char* says;
  } bad[] = {
      {{"--frames", "x"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--trace"}, "--trace needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"stray"}, "stray"},
      {{"--fullscreenn"}, "unknown option --fullscreenn"},
      {{"--streaming-assets", (tmp / "nowhere").string()}, "--streaming-assets"},
      {{"--streaming-assets", (tmp / "s.txt").string()}, "is not a folder"},
      {{"--script", tmp.string()}, "--script"},
      {{"--script", (tmp / "none.txt").string()}, "is not a file"},
  };
  // The game's own flags are the ones its usage lines list.
  AppIdentity before = appIdentity();
  // The option is known to the parser through this usage text alone, so the text is more than
  // help: an option missing from it would be refused.
  setAppIdentity({"volleytest", "Volley Test", "", "  --own-option            the game's own\n"});
  AppOptions g;
  EXPECT_TRUE(parse({"--own-option", "--headless"}, g, err)) << err;
  // The engine does not interpret the game's own flags but passes them on in extra, in the form
  // they were typed.
  EXPECT_EQ(g.extra, std::vector<std::string>{"--own-option"});
  EXPECT_FALSE(parse({"--own"}, g, err)) << "not a prefix of one";
  // The identity is shared by the whole process, so it is put back before the remaining cases run.
  setAppIdentity(before);
  for (auto& c : bad) {
    AppOptions b;
    // Cleared for each case, so a message left from the previous one cannot satisfy the search.
    err.clear();
    EXPECT_FALSE(parse(c.args, b, err)) << c.args[0];
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(AppTest, HeadlessScreenshotRunEndsAfterItsFrame) {
  AppOptions o;
  o.screenshot = (tmp / "only.png").string();
  o.atFrame = 3;
  ASSERT_EQ(run(o), 0) << "no --frames and no script: the run ends once the picture is taken";
  EXPECT_TRUE(fs::exists(tmp / "only.png"));
  // The count equals atFrame, so the run stopped right at the frame of the picture.
  EXPECT_EQ(Time::frameCount(), 3);
}

// A `screenshot` shows the world as it stands when the command runs: commands before it in the
// same frame are in the picture, commands after it are not.
TEST_F(AppTest, ScreenshotCommandShowsTheWorldWhenItRuns) {
  // Turns the red box blue from inside a script, which gives the two screenshots something to
  // differ in.
  Script::addCommand("paint", {0, 0, nullptr,
                               [](auto&) {
                                 World::get().find("Red")->getComponent<Image>()->setColor(Color(0, 0, 1, 1));
                                 return ScriptStep{};
                               },
                               "paint"});
  AppOptions o;
  // No frames command stands between the two screenshots, so both fall in the same frame with
  // paint in between. If pictures were put off to the end of the frame, both would be blue.
  o.script = write("shots.txt", "frames 2\nscreenshot " + (tmp / "before.png").string() + "\npaint\nscreenshot " +
                                    (tmp / "after.png").string() + "\nquit 0\n");
  ASSERT_EQ(run(o), 0);
  struct Case {
    const char* file;
    Uint8 r, b;
  };
  // Before the command the box is red (255, 0), after it blue (0, 255); green is not compared.
  for (Case c : {Case{"before.png", 255, 0}, Case{"after.png", 0, 255}}) {
    SCOPED_TRACE(c.file);
    SDL_Surface* raw = IMG_Load((tmp / c.file).string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    // The red box sits at (-200, 300) around the centre: pixel (160, 340).
    Uint8 r, g, b;
    SDL_GetRGB(pixel(s, 160, 340), s->format, &r, &g, &b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(b, c.b);
    SDL_FreeSurface(s);
  }
}

namespace {
// The App's window, found by id (there is at most one).
SDL_Window* theWindow() {
  // Window ids start at 1 and can have moved on through windows opened earlier, so a range is
  // tried. The result is null when no window is open, and the callers check for that.
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}
}  // namespace

// A window run on SDL's display-less driver: the next run opens at the size, place and
// full-screen state the last one ended with.
TEST_F(AppTest, WindowRemembersItsSizePlaceAndFullScreen) {
  // Both are set before the App starts SDL, since this run is not headless and would otherwise ask
  // for a real display and sound device.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Seen {
    int w = 0, h = 0, x = 0, y = 0;
    bool full = false;
  };
  // Static, so the commands' lambdas can reach them without a capture.
  static Seen seen;
  static bool goFull = false;
  goFull = false;  // a repeated run starts windowed again
  Script::addCommand("placewindow", {0, 0, nullptr,
                                     [](auto&) {
                                       SDL_Window* w = theWindow();
                                       EXPECT_NE(w, nullptr);
                                       if (w) {
                                         SDL_SetWindowSize(w, 405, 720);
                                         SDL_SetWindowPosition(w, 30, 40);
                                       }
                                       // Full screen comes after size and place, so both have been
                                       // given to the window while it was still windowed.
                                       if (goFull) App::setFullscreen(true);
                                       return ScriptStep{};
                                     },
                                     "placewindow"});
  Script::addCommand("lookwindow", {0, 0, nullptr,
                                    [](auto&) {
                                      if (SDL_Window* w = theWindow()) {
                                        SDL_GetWindowSize(w, &seen.w, &seen.h);
                                        SDL_GetWindowPosition(w, &seen.x, &seen.y);
                                      }
                                      seen.full = App::fullscreen();
                                      return ScriptStep{};
                                    },
                                    "lookwindow"});
  // Builds the App itself because run() would make it headless. Each call is a separate App on the
  // same data folder, so what the second one knows about the window has to come from what the
  // first one stored.
  auto runWindow = [&](const std::string& script) {
    World::get().registerScene("Empty", [](Node& root) { root.createChild("Nothing"); });
    AppOptions o;
    o.dataDir = (tmp / "data").string();
    o.script = write("w.txt", script);
    App app(o);
    return app.run();
  };
  // One run places the window, the next merely looks at it. Reading the values in the first run
  // would prove nothing about the store.
  ASSERT_EQ(runWindow("frames 2\nplacewindow\nframes 2\nquit 0\n"), 0);
  ASSERT_EQ(runWindow("frames 2\nlookwindow\nquit 0\n"), 0);
  EXPECT_EQ(seen.w, 405);
  EXPECT_EQ(seen.h, 720);
  EXPECT_EQ(seen.x, 30);
  EXPECT_EQ(seen.y, 40);
  EXPECT_FALSE(seen.full);

  goFull = true;
  // Placed again in a run of its own, this time ending in full screen; the run after it must open
  // that way.
  ASSERT_EQ(runWindow("frames 2\nplacewindow\nframes 2\nquit 0\n"), 0);
  ASSERT_EQ(runWindow("frames 2\nlookwindow\nquit 0\n"), 0);
  EXPECT_TRUE(seen.full);
  // Removed again so that later tests do not pick up the dummy drivers by accident.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
}

// Pictures are decoded beside the game: the size is there at once, the pixels by the first
// draw. A file that is no PNG is refused at once; one whose pixels cannot be decoded is left
// out of the picture with one error.
TEST_F(AppTest, PicturesKnowTheirSizeAtOnceAndDrawTheirPixels) {
  fs::create_directories(tmp / "res/Pics");
  // A picture of 4 x 2 pixels: width and height differ, so a mix-up of the two would be seen.
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(green, nullptr, SDL_MapRGB(green->format, 0, 255, 0));
  ASSERT_EQ(IMG_SavePNG(green, (tmp / "res/Pics/good.png").string().c_str()), 0);
  SDL_FreeSurface(green);
  std::string png;
  {
    std::ifstream in(tmp / "res/Pics/good.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG opens with 8 bytes of signature and a 25-byte header chunk, 33 in all. Cutting at 40
  // keeps the size readable and ends inside the next chunk, before there are pixels to decode.
  std::ofstream(tmp / "res/Pics/cut.png", std::ios::binary) << png.substr(0, 40);  // the header, no pixels
  std::ofstream(tmp / "res/Pics/text.png", std::ios::binary) << "hello, not a picture";
  // The folders are shared by the process; they are kept here and put back after the run.
  const std::vector<std::string> dirs = Resources::resourceDirs();
  Resources::setResourceDirs({(tmp / "res").string()});

  // The cut file passes here as well: its size comes from the header, and its damage does not show
  // until the pixels are needed.
  for (const char* name : {"Pics/good", "Pics/cut"}) {
    SpritePtr s = Resources::sprite(name);
    EXPECT_EQ(s->width(), 4) << name;
    EXPECT_EQ(s->height(), 2) << name;
  }
  try {
    Resources::sprite("Pics/text");
    // Reached when sprite() returns instead of throwing, which would mean that a file that is no
    // picture was accepted.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("sprite \"Pics/text\" cannot be read"), std::string::npos) << e.what();
  }

  World::get().registerScene("Pics", [](Node& root) {
    // At x -180 and 180 with a width of 360, the good picture fills the left half of the design
    // and the broken one the right half.
    for (auto [name, x] : {std::pair{"Pics/good", -180.f}, std::pair{"Pics/cut", 180.f}}) {
      Node* n = root.createChild(name);
      n->setSize({360, 1280});
      n->setLocalPosition(x, 0);
      n->addComponent<Image>(Resources::sprite(name));
    }
  });
  std::vector<std::string> errors;
  // The callback writes to a local list, so it is unsubscribed before the list goes out of scope.
  int sub = Log::subscribe([&](LogLevel lv, const std::string& t) {
    if (lv == LogLevel::Error) errors.push_back(t);
  });
  AppOptions o;
  o.scene = "Pics";
  // The first screenshot comes before any frames command and the second one frame later. The good
  // picture must be in both, so it may not turn up late.
  o.script = write("pics.txt", "screenshot " + (tmp / "one.png").string() + "\nframes 1\nscreenshot " +
                                   (tmp / "two.png").string() + "\nquit 0\n");
  EXPECT_EQ(run(o), 0);
  Log::unsubscribe(sub);
  Resources::setResourceDirs(dirs);
  // The broken picture stands in the scene for both screenshots, yet it may be reported once and
  // not for each draw.
  ASSERT_EQ(errors.size(), 1u) << "the broken picture is named once";
  EXPECT_NE(errors[0].find("sprite \"Pics/cut\" cannot be read"), std::string::npos) << errors[0];
  for (const char* shot : {"one.png", "two.png"}) {
    SCOPED_TRACE(shot);
    SDL_Surface* raw = IMG_Load((tmp / shot).string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    Uint8 r, g, b;
    // Pixel (180, 640) is the middle of the left half, (540, 640) the middle of the right half.
    SDL_GetRGB(pixel(s, 180, 640), s->format, &r, &g, &b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(0, 255, 0)) << "the good picture";
    SDL_GetRGB(pixel(s, 540, 640), s->format, &r, &g, &b);
    // (18, 20, 32) is the background colour: the broken picture leaves a gap and no placeholder.
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(18, 20, 32)) << "nothing where the broken one stands";
    SDL_FreeSurface(s);
  }
}

// The solver forks headless games, and a forked process keeps only the thread that forked: a
// headless run decodes each picture where it is loaded, so a game forked in the middle of a
// run still draws the pictures it loads after the fork.
TEST_F(AppTest, AGameForkedFromAHeadlessRunDrawsPicturesItLoadsLater) {
  fs::create_directories(tmp / "res/Pics");
  // The formula gives (255, 0, 0) for "before" and (0, 255, 0) for "after", so the colour tells
  // which picture was drawn.
  for (auto [name, g] : {std::pair{"before", 0}, std::pair{"after", 255}}) {
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(px, nullptr, SDL_MapRGB(px->format, 255 - g, g, 0));
    ASSERT_EQ(IMG_SavePNG(px, (tmp / "res/Pics" / (std::string(name) + ".png")).string().c_str()), 0);
    SDL_FreeSurface(px);
  }
  const std::vector<std::string> dirs = Resources::resourceDirs();
  Resources::setResourceDirs({(tmp / "res").string()});
  // The inner lambda keeps the bare pointer, so name has to outlive the scene; the callers pass
  // literals. The sprite is loaded when the scene is built, which for "after" means in the child.
  auto scene = [](const char* name) {
    World::get().registerScene(name, [name](Node& root) {
      Node* n = root.createChild(name);
      n->setSize({720, 1280});
      n->addComponent<Image>(Resources::sprite(std::string("Pics/") + name));
    });
  };
  scene("before");
  AppOptions o;
  o.scene = "before";
  o.frames = 2;
  // A complete run has to come before the fork: the child must inherit a process in which the
  // engine has already loaded and drawn pictures.
  ASSERT_EQ(run(o), 0);

  const std::string shot = (tmp / "after.png").string();
  pid_t pid = ::fork();
  // The child ends through _exit with the App's code. It must not return into the test framework,
  // where it would run TearDown and delete the folder the parent still reads.
  if (pid == 0) {
    scene("after");
    AppOptions later;
    later.scene = "after";
    later.frames = 2;
    later.screenshot = shot;
    // A data folder of its own, so the child and the parent do not write to the same files.
    later.dataDir = (tmp / "data-child").string();
    later.headless = true;
    App app(later);
    ::_exit(app.run());
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  bool ended = false;
  // 600 rounds of 100 ms make the minute. WNOHANG lets waitpid return at once with 0 while the
  // child still runs, so the loop can give up instead of hanging along with it.
  for (int i = 0; i < 600 && !ended; ++i) {  // a hung child is stopped after a minute
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The second waitpid, without WNOHANG, collects the killed child so that it does not stay behind
  // as a zombie.
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  // Put back before the assertions below, because a failed ASSERT leaves the test at once.
  Resources::setResourceDirs(dirs);
  ASSERT_TRUE(ended) << "the forked game hangs waiting for its picture";
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; a child ended
  // by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  SDL_Surface* raw = IMG_Load(shot.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  Uint8 r, g, b;
  SDL_GetRGB(pixel(s, 360, 640), s->format, &r, &g, &b);
  SDL_FreeSurface(s);
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(0, 255, 0)) << "the picture loaded after the fork";
}

// In a window the first frame goes straight into the window's own surface, before any
// renderer exists; the renderer is made for the second frame. Both show the same scene.
TEST_F(AppTest, WindowShowsItsFirstFrameBeforeTheRendererIsMade) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Look {
    long frame = 0;
    bool renderer = false;
    bool red = false, clear = false;
  };
  // Static for the captureless command, and emptied because a repeated run of the test would find
  // the old looks.
  static std::vector<Look> looks;
  looks.clear();
  Script::addCommand("lookwindow", {0, 0, nullptr,
                                    [](auto&) {
                                      Look l;
                                      l.frame = Time::frameCount();
                                      SDL_Window* w = theWindow();
                                      SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
                                      if (s) {
                                        l.renderer = SDL_GetRenderer(w) != nullptr;
                                        // Where design pixels (160, 340) (the red box) and
                                        // (560, 340) (nothing) land in the window.
                                        float k = std::min(s->w / 720.f, s->h / 1280.f);
                                        // The smaller ratio makes the whole design fit, and the
                                        // space left over is split evenly. In a 405 x 720 window k
                                        // is 0.5625 and both offsets are 0, so (160, 340) lands on
                                        // pixel (90, 191).
                                        float ox = (s->w - 720 * k) / 2, oy = (s->h - 1280 * k) / 2;
                                        auto rgb = [&](float x, float y) {
                                          Uint8 r, g, b;
                                          // The window's pixel format is up to the driver, so a
                                          // converted copy is read; pixel() needs 32 bits per
                                          // pixel.
                                          SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                                          SDL_GetRGB(pixel(c, int(ox + x * k), int(oy + y * k)), c->format, &r, &g, &b);
                                          SDL_FreeSurface(c);
                                          return std::array<Uint8, 3>{r, g, b};
                                        };
                                        l.red = rgb(160, 340) == std::array<Uint8, 3>{255, 0, 0};
                                        // (560, 340) is well to the right of the box, so it must
                                        // show the background. Together with the red point it
                                        // proves the place of the scene and not just its colour.
                                        l.clear = rgb(560, 340) == std::array<Uint8, 3>{18, 20, 32};
                                      }
                                      // A look is recorded even without a window or surface, with
                                      // its flags left false, so the failure shows in the checks
                                      // below.
                                      looks.push_back(l);
                                      return ScriptStep{};
                                    },
                                    "lookwindow"});
  AppOptions o;
  o.dataDir = (tmp / "data").string();
  // The looks follow the first and the second frame, on either side of the change to the renderer.
  o.script = write("w.txt", "frames 1\nlookwindow\nframes 1\nlookwindow\nquit 0\n");
  {
    App app(o);
    EXPECT_EQ(app.run(), 0);
  }
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
  // An ASSERT, because looks[0] and looks[1] are read right after it.
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_FALSE(looks[0].renderer) << "frame " << looks[0].frame << ": the first frame needs no renderer";
  EXPECT_TRUE(looks[0].red && looks[0].clear) << "the first frame is the scene, in its place";
  EXPECT_TRUE(looks[1].renderer) << "frame " << looks[1].frame;
  EXPECT_TRUE(looks[1].red && looks[1].clear);
}

// The engine knows no game: the usage line, the data folder's name and the game's own options
// come from the identity the game gives.
TEST_F(AppTest, IdentityNamesTheUsageAndTheDataFolder) {
  AppIdentity before = appIdentity();
  setAppIdentity({"volleytest", "Volley Test", "", "  --own-option            the game's own\n"});
  std::string usage = usageText();
  EXPECT_EQ(usage.rfind("usage: volleytest [options]\n", 0), 0u) << usage;
  EXPECT_NE(usage.find("--headless"), std::string::npos);
  EXPECT_NE(usage.find("--own-option"), std::string::npos);
  // getenv's pointer may become invalid once setenv changes the variable, so the value is copied
  // to keep first.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string keep = xdg ? xdg : "";
  setenv("XDG_DATA_HOME", (tmp / "xdg").string().c_str(), 1);
  setDataDir("");
  // The folder is the identity's short name inside XDG_DATA_HOME, so two games on this engine keep
  // their data apart.
  EXPECT_EQ(dataDir(), (tmp / "xdg" / "volleytest").string());
  // A variable that was not set is removed again and not set to empty text, as the two can mean
  // different things to later code.
  if (xdg)
    setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  setAppIdentity(before);
}

namespace eng {
namespace {
// The first frame is scaled into the window by hand, the later ones by the renderer's logical
// size: both must put the design in the same place, or the picture jumps when the renderer
// takes over. SDL's own placement is read back from a software renderer filling the design.
TEST(DesignViewport, LandsWhereTheRenderersLogicalSizePutsTheDesign) {
  struct Case {
    int w, h;
  };
  // The design's own shape, wide and square windows with bars at the sides, a tall one with bars
  // above and below, and sizes such as 397 x 706 where the scale does not come out even and the
  // rounding has to agree.
  const Case cases[] = {{720, 1280}, {397, 706}, {1280, 720}, {1000, 1000}, {541, 962}, {540, 1200}, {181, 320}};
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    SDL_RenderSetLogicalSize(r, 720, 1280);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    // The clear covers the whole target in black, while the white fill stays within the logical
    // area, so the white pixels mark exactly where SDL puts the design.
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderFillRect(r, nullptr);
    // SDL may hold draw calls back in a batch; presenting makes sure they have reached the surface
    // before its pixels are read.
    SDL_RenderPresent(r);
    // The bounds start inside out, so the first white pixel sets all four of them.
    int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] == 0xFFFFFFFFu) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    SDL_Rect v = designViewport(c.w, c.h);
    // x1 and y1 are the last white pixels themselves, hence the + 1. For 1280 x 720 the scale is
    // 0.5625, which gives a design 405 wide and 720 high.
    EXPECT_EQ(std::tuple(v.x, v.y, v.w, v.h), std::tuple(x0, y0, x1 - x0 + 1, y1 - y0 + 1)) << c.w << " x " << c.h;
  }
}
}  // namespace
}  // namespace eng

namespace eng {
namespace {
// Where the window opens, from what the store remembers and the screens there are now.
TEST(WindowPlace, FirstRunFitsTheScreenLaterRunsTakeWhatWasRemembered) {
  // The laptop's usable height is 741, and 92 % of that is 681; times 720 / 1280 this gives a
  // width of 383. On the tall screen 92 % of 1400 would be 1288, so the limit of 1280 applies and
  // the width is 720.
  const SDL_Rect tall{0, 0, 1920, 1400}, laptop{0, 27, 1366, 741};
  // The second screen spans x from 1920 to 3200. A corner at (2000, 100) is therefore on it, and
  // one at (4000, 100) is on neither screen.
  const std::vector<SDL_Rect> twoScreens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    StoredWindow stored;
    SDL_Rect usable;
    int w, h;
    std::optional<SDL_Point> corner;
    bool full;
  };
  // In the last case 10 is raised to 180 and 99999 lowered to 8192, each side by itself and
  // without regard to the design's shape; the full-screen flag is passed through.
  const Case cases[] = {
      {"first run, tall screen: 1280 high at most", {}, tall, 720, 1280, std::nullopt, false},
      {"first run, laptop: 92 % of the usable height, the design's shape", {}, laptop, 383, 681, std::nullopt, false},
      {"remembered size and corner on the second screen",
       {SDL_Point{405, 720}, SDL_Point{2000, 100}, false},
       tall,
       405,
       720,
       SDL_Point{2000, 100},
       false},
      {"a corner on no screen now is dropped (centred)",
       {SDL_Point{405, 720}, SDL_Point{4000, 100}, false},
       tall,
       405,
       720,
       std::nullopt,
       false},
      {"sizes are held to 180 x 320 and 8192",
       {SDL_Point{10, 99999}, std::nullopt, true},
       tall,
       180,
       8192,
       std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    WindowPlace p = chooseWindowPlace(c.stored, c.usable, twoScreens);
    EXPECT_EQ(std::tuple(p.w, p.h, p.fullscreen), std::tuple(c.w, c.h, c.full)) << c.what;
    // Must stop the test on a mismatch, since the corner is dereferenced next and an empty
    // optional may not be.
    ASSERT_EQ(p.corner.has_value(), c.corner.has_value()) << c.what;
    if (c.corner) {
      EXPECT_EQ(std::pair(p.corner->x, p.corner->y), std::pair(c.corner->x, c.corner->y)) << c.what;
    }
  }
}

}  // namespace
}  // namespace eng
