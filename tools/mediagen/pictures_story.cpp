// The story pictures: event pages, their dialogue images and the noise overlays.
#include <cmath>
#include <string>
#include <vector>

#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"
#include "tools/mediagen/pictures.h"

namespace mediagen {
namespace {

// ---------------------------------------------------------------- event pictures

const Rgba kCritterColours[] = {{235, 120, 150, 255}, {90, 180, 80, 255},  {250, 215, 70, 255},
                                {120, 130, 160, 255}, {80, 150, 230, 255}, {240, 140, 50, 255}};

// Draws the title plate and then the text on it. The plate's right edge comes from MeasureText
// with the same style that DrawText uses, so size and face must be set before that call. Text
// starts at x 30 on a plate starting at x 20, and the 40 in the right edge leaves 10 pixels after
// it: a 200 pixel title runs from 30 to 230 on a plate from 20 to 240.
void Caption(Canvas& c, const std::string& text) {
    TextStyle s;
    s.face = Face::kSerifBold;
    s.pixelSize = 30;
    s.color = {255, 245, 220, 255};
    s.outline = 2;
    s.outlineColor = {40, 20, 50, 255};
    c.RoundRect(20, 16, 40 + MeasureText(text, s), 62, 10, {20, 10, 40, 150});
    DrawText(c, 30, 50, text, s);
}

// x and y give the top left corner of a wall 6 columns by 4 rows. Blocks are 38 pixels on a 40
// pixel pitch, so a 2 pixel gap lets the landscape show through like a joint.
void DrawMazeGate(Canvas& c, int x, int y) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            // Leaves out the two middle columns below the top row, which makes a doorway 80 pixels
            // wide and 120 high with row 0 as its lintel. For the gate drawn at 400, 250 the
            // opening spans x 480 to 560 and y 290 to 410.
            if (col >= 2 && col <= 3 && row >= 1) continue;
            const int bx = x + col * 40, by = y + row * 40;
            c.FillRect(bx, by, bx + 38, by + 38, {140, 115, 110, 255});
            c.FrameRect(bx, by, bx + 38, by + 38, 3, {90, 70, 70, 255});
        }
}

// Scales a chest around the point x, y, which is where the round gem sits. The parts overlap and
// depend on their order: the lid ellipse is centred on the body's top edge, the strap crosses
// both, and the gem goes on last.
void DrawChest(Canvas& c, int x, int y, double s) {
    c.RoundRect(x - 40 * s, y - 20 * s, x + 40 * s, y + 30 * s, 6 * s, {150, 90, 40, 255});
    c.Ellipse(x, y - 20 * s, 40 * s, 22 * s, {170, 105, 50, 255});
    // The casts drop the fraction so that the strap has whole pixel edges. At x 400 and scale 1.2
    // the sides 392.8 and 407.2 become 392 and 407.
    c.FillRect(int(x - 6 * s), int(y - 42 * s), int(x + 6 * s), int(y + 30 * s),
               {255, 210, 70, 255});
    c.Disc(x, y, 8 * s, {255, 60, 90, 255});
}

// Paints one full page and writes it under the given name. The scene number must agree with the
// order of the names in StoryPictureJobs: 0 to 2 are the openings, 3 to 5 the endings and 6 to 11
// the intermissions. Later draws cover earlier ones, so each case starts with the landscape and
// puts figures and text on top.
void WriteEventPicture(const std::string& name, int scene) {
    Canvas c(800, 600);
    switch (scene) {
        case 0: {  // a morning in the valley
            DrawLandscape(c, 0, 0, 800, 600, {90, 160, 240, 255}, {220, 240, 255, 255},
                          {90, 170, 80, 255}, 21);
            c.Disc(650, 110, 50, {255, 240, 150, 255});
            // The braces around the case are needed because g is initialised here; C++ does not
            // let a switch jump past an initialisation into a later label of the same scope.
            GirlLook g = HeroineGirl(4);
            g.armUp = 1;
            DrawGirl(c, 330, 330, 320, g);
            Caption(c, "Chapter 1: The Stolen Treasures");
            break;
        }
        case 1: {  // the gang runs off at night
            DrawLandscape(c, 0, 0, 800, 600, {10, 10, 40, 255}, {60, 50, 110, 255},
                          {40, 40, 80, 255}, 22, true);
            c.Disc(140, 110, 40, {250, 250, 220, 255});
            DrawChest(c, 400, 380, 1.2);
            // Spreads five critters from x 180 to 620 and lifts the odd ones by 40 pixels, giving
            // a bobbing row at y 430 and 390. They come after the chest, so the middle one, at x
            // 400, stands in front of it.
            for (int i = 0; i < 5; ++i)
                DrawCritter(c, 180 + 110 * i, 430 - (i % 2) * 40, 40, kCritterColours[i], true);
            Caption(c, "The Pobbin gang strikes again");
            break;
        }
        case 2: {  // at the gate of the maze
            DrawLandscape(c, 0, 0, 800, 600, {120, 170, 240, 255}, {250, 220, 200, 255},
                          {110, 150, 90, 255}, 23);
            DrawMazeGate(c, 400, 250);
            GirlLook g = HeroineGirl(4);
            DrawGirl(c, 250, 360, 260, g);
            // The shovel is drawn after the girl so that it lies over her. The handle ends at y
            // 430, inside the blade that starts at y 420, which leaves no gap between the two.
            c.Line(300, 300, 340, 430, 6, {120, 80, 40, 255});
            c.Polygon({326, 420, 356, 420, 348, 460, 334, 460}, {190, 190, 200, 255});
            Caption(c, "Into the maze");
            break;
        }
        case 3: {  // treasures back
            DrawLandscape(c, 0, 0, 800, 600, {100, 60, 150, 255}, {255, 170, 100, 255},
                          {160, 100, 70, 255}, 24);
            DrawChest(c, 520, 390, 1.5);
            GirlLook g = HeroineGirl(4);
            g.armUp = 1;
            DrawGirl(c, 280, 330, 300, g);
            Caption(c, "The treasures come home");
            break;
        }
        case 4: {  // the five friends
            DrawLandscape(c, 0, 0, 800, 600, {80, 150, 240, 255}, {255, 230, 240, 255},
                          {100, 180, 110, 255}, 25);
            // Places the five looks at x 120 to 680, 140 apart. Odd ones stand 20 pixels lower
            // with an arm raised. Look 4, which the other scenes use for the heroine, ends up on
            // the right.
            for (int h = 0; h < 5; ++h) {
                GirlLook g = HeroineGirl(h);
                g.armUp = (h % 2) ? 0.8 : 0;
                DrawGirl(c, 120 + 140 * h, 330 + (h % 2) * 20, 230, g);
            }
            Caption(c, "Friends reunited");
            break;
        }
        case 5: {  // the end
            DrawLandscape(c, 0, 0, 800, 600, {20, 30, 90, 255}, {240, 150, 170, 255},
                          {70, 90, 120, 255}, 26, true);
            // This page sets up its own style because Caption has a fixed size and position and
            // would put the words on a plate in the corner.
            TextStyle s;
            s.face = Face::kSerifBold;
            s.pixelSize = 96;
            s.color = {255, 240, 210, 255};
            s.outline = 4;
            s.outlineColor = {60, 30, 80, 255};
            DrawTextCentered(c, 400, 300, "The End", s);
            DrawCritter(c, 400, 420, 36, kCritterColours[0], false);
            break;
        }
        // Takes the six remaining scenes, and 11 is the highest number the tables below can serve.
        // Scene 9, for example, gives set 3 and world 1: the second sky and hill colours, a fully
        // raised arm, critter colour 4 and the title "Intermission: Frozen Paths".
        default: {                      // intermissions: the heroine faces one of the gang
            const int set = scene - 6;  // 0..5: A1, A2, B1, B2, C1, C2
            const Rgba skies[3][2] = {{{200, 120, 60, 255}, {255, 210, 150, 255}},
                                      {{20, 40, 90, 255}, {150, 200, 240, 255}},
                                      {{60, 10, 20, 255}, {240, 110, 50, 255}}};
            const Rgba hills[3] = {{190, 110, 60, 255}, {210, 230, 250, 255}, {70, 40, 40, 255}};
            // Integer division pairs the sets, so both pages of one intermission share sky and
            // hills, while set % 2 varies the pose within the pair.
            const int world = set / 2;
            DrawLandscape(c, 0, 0, 800, 600, skies[world][0], skies[world][1], hills[world],
                          30 + set, world > 0);
            GirlLook g = HeroineGirl(4);
            g.armUp = (set % 2) ? 1 : 0.3;
            DrawGirl(c, 240, 340, 280, g);
            // The colour is shifted by one from the set, and the modulo brings set 5 back to
            // colour 0 instead of running past the six entries.
            DrawCritter(c, 560, 400, 70, kCritterColours[(set + 1) % 6], set % 2 == 0);
            // Titles are repeated in pairs so that set can index them directly; the list must keep
            // one entry per set.
            const char* titles[] = {"Intermission: Canyon Winds",  "Intermission: Canyon Winds",
                                    "Intermission: Frozen Paths",  "Intermission: Frozen Paths",
                                    "Intermission: Fire Mountain", "Intermission: Fire Mountain"};
            Caption(c, titles[set]);
            break;
        }
    }
    WritePicture(name, c);
}

// ---------------------------------------------------------------- dialogues

struct Dialogue {
    // Becomes the end of the output file name in WriteDialogue, so it has to be unique among the
    // entries or one image would overwrite another.
    const char* name;
    // An empty string marks narration: no name is drawn and the lines start further left. It must
    // not be null, since WriteDialogue reads its first character.
    const char* speaker;
    // WriteDialogue draws at most the first three. A shorter list leaves the lower rows blank,
    // just as padding with empty strings does.
    std::vector<const char*> lines;
    bool lowered;  // the layout for the black boxes from 539 and 569
};

// The dialogue image is pasted at y 499; black boxes from y 530, 532 or 560 (or 539 and 569 on
// the lowered layout) uncover its lines one by one, so each line sits wholly between two of
// those edges: tops 4, 34, 64 (rows below 31, 33 and 61), lowered 10, 42, 72 (below 40, 70).
const std::vector<Dialogue>& Dialogues() {
    // Built on the first call and shared afterwards, so callers may keep references to the
    // entries. The pointers refer to string literals, which last as long as the program.
    static const std::vector<Dialogue> d = {
        {"OP1_1",
         "Sylvet",
         {"Another quiet morning in the valley of Vantorra...",
          "...or it would be, if the Pobbin gang had stayed away.",
          "They took all twenty treasures of the valley again!"},
         false},
        {"OP2_1",
         "",
         {"Pobbin and his gang hid the treasures deep in the old mazes,",
          "guarded by every critter they could round up.",
          "Only someone with a good shovel could get them back."},
         false},
        {"OP3_1",
         "Sylvet",
         {"Right! I will dig my way through.", "A hole in front of them, and in they fall...",
          "...then I fill it up, and that is one critter less!"},
         false},
        {"OP3_2",
         "Sylvet",
         {"But they come from behind when I am not looking.",
          "If the light turns red, I had better turn around!"},
         false},
        {"OP3_3",
         "Sylvet",
         {"The power stars make me strong for a while.",
          "Then one touch is enough to send them packing."},
         false},
        {"OP3_4",
         "Pobbin",
         {"Heh heh! You will never find them all, Sylvet!",
          "And if you dawdle, Slinko will come for you!"},
         false},
        {"OP3_5",
         "Sylvet",
         {"Slinko? That grumpy ghost?", "Then I will just have to be quick.",
          "Speed boots, do not fail me now!"},
         false},
        {"OP3_6",
         "Sylvet",
         {"Veko, Tamsel, Ludra and Pirell are waiting for me.",
          "Every treasure I bring back brings their pictures home."},
         false},
        {"OP3_7",
         "Sylvet",
         {"The first maze is just over the hill.", "Shovel ready. Boots laced.", "Here I go!"},
         false},
        {"OP3_8", "", {"And so Sylvet's treasure hunt began...", "", ""}, false},
        {"ED1_1",
         "Sylvet",
         {"That was the last maze...", "...and the last treasure!", "We did it!"},
         false},
        {"ED1_2",
         "Pobbin",
         {"No fair! Those treasures were ours to keep!", "...Were they not?",
          "Fine, fine. We give up."},
         false},
        {"ED1_3",
         "Sylvet",
         {"You can visit the valley any time, you know.",
          "Just leave the treasures where they are.", "And maybe help me fill in all these holes?"},
         false},
        {"ED2_1",
         "Veko",
         {"Sylvet! You found everything!", "The whole valley is talking about you.",
          "Let's have a party tonight!"},
         true},
        {"ED2_2",
         "Tamsel",
         {"I baked a cake shaped like a shovel.",
          "Ludra made the crowns, Pirell picked the flowers.", "Come on, everyone is waiting!"},
         false},
        {"ED3_1", "", {"That night the valley sang until the stars came out.", "", ""}, false},
        {"ED3_2", "Sylvet", {"Pobbin, you came too!", "Slinko even smiled. A little."}, false},
        {"ED3_3", "Pobbin", {"Only for the cake.", "...And maybe the company."}, false},
        {"ED3_4",
         "Sylvet",
         {"Tomorrow I will fill in the holes.", "All of them. Probably."},
         false},
        {"ED3_5",
         "",
         {"The treasures are home, the mazes are quiet,",
          "and Sylvet keeps her shovel by the door...", "...just in case."},
         false},
        {"IM_A1_1",
         "Tasker",
         {"You got past the meadow? Impossible!", "My horns will stop you here."},
         false},
        {"IM_A1_2",
         "Sylvet",
         {"Horns do not help much at the bottom of a hole.", "Shall we find out?",
          "Watch your step, Tasker!"},
         false},
        {"IM_A1_3",
         "Tasker",
         {"Grr... The canyon is wide and the wind is strong.", "Lindle will spot you from the sky!",
          "You cannot hide from her!"},
         false},
        {"IM_A2_1",
         "Sylvet",
         {"Then I will not hide.", "I will dig.", "Canyon mazes, here I come!"},
         false},
        {"IM_A2_2", "", {"Sylvet sets off toward the red canyon.", "", ""}, false},
        {"IM_B1_1",
         "Lindle",
         {"Brr! Why did we hide treasures on a glacier?", "My feathers are frozen solid!"},
         false},
        {"IM_B1_2", "Sylvet", {"Then hand them back and go home to warm up!", "", ""}, false},
        {"IM_B1_3",
         "Lindle",
         {"Never! Razzek guards this ice.", "He is slow, but there are lots of him."},
         false},
        {"IM_B2_1",
         "Sylvet",
         {"Lots of Razzeks means lots of holes.", "I hope the ice is soft enough to dig.",
          "Let's go!"},
         false},
        {"IM_B2_2",
         "Razzek",
         {"Rrrumble... Who digs in Razzek's ice?", "Razzek will catch you!",
          "...Razzek is coming. Slowly."},
         false},
        {"IM_C1_1",
         "Pobbin",
         {"So you made it to Fire Mountain.", "This is where the last treasures are.",
          "And the floor here is HOT!"},
         false},
        {"IM_C2_1", "Sylvet", {"Hot floor, hot shovel, cool head. Here I go!", "", ""}, false},
    };
    return d;
}

// Draws one 800 by 101 text box: background, frame, then the speaker's name beside up to three
// lines.
void WriteDialogue(const Dialogue& d) {
    Canvas c(800, 101);
    c.VerticalGradient(0, 0, 800, 101, {30, 24, 70, 255}, {12, 10, 34, 255});
    c.FrameRect(2, 1, 798, 100, 2, {255, 210, 90, 255});
    TextStyle line;
    line.face = Face::kSans;
    line.pixelSize = 20;
    line.color = {255, 255, 255, 255};
    // Copied once the size is set, so the name matches the text in size and differs in face and
    // colour. A change made to line after this point would not reach it.
    TextStyle who = line;
    who.face = Face::kSansBold;
    who.color = {255, 215, 120, 255};
    // With the image pasted at y 499, the normal rows start at screen y 503, 533 and 563, and the
    // lowered ones at 509, 541 and 571. Moving a row means checking it against the black box edges
    // again, or part of a line would show too early.
    const int tops[3] = {d.lowered ? 10 : 4, d.lowered ? 42 : 34, d.lowered ? 72 : 64};
    // The name shares the vertical position of the first line, 19 pixels below the row's top, so
    // it is uncovered together with that line.
    if (d.speaker[0] != '\0') DrawText(c, 24, tops[0] + 19, d.speaker, who);
    const int x = d.speaker[0] != '\0' ? 140 : 60;
    // The size check handles entries with fewer lines, such as OP3_2 with two, and the limit of 3
    // keeps the index inside tops.
    for (size_t i = 0; i < d.lines.size() && i < 3; ++i)
        DrawText(c, x, tops[i] + 19, d.lines[i], line);
    // Starting from a std::string lets the plus signs join the plain character pointers. OP1_1 is
    // written as event\台詞OP1_1.png.
    WritePicture(std::string("event\\台詞") + d.name + ".png", c);
}

// Film noise over every page: specks, scratches and a few dust hairs on magenta.
void WriteNoise(const char* name, uint32_t seed) {
    Canvas c(800, 600, kMagenta);
    // All marks draw from this one generator in turn, so changing the number of specks also moves
    // the scratches and hairs that follow.
    Rng rng(seed);
    for (int i = 0; i < 900; ++i) {
        // Picks a light or a dark speck with about equal chance, so the noise shows on bright and
        // dark pages alike.
        const Rgba col = rng.Uniform() < 0.5 ? Rgba{250, 250, 240, 255} : Rgba{30, 30, 30, 255};
        c.Disc(rng.Range(0, 800), rng.Range(0, 600), rng.Range(0.6, 1.8), col, false);
    }
    for (int i = 0; i < 3; ++i) {
        // The start stays 50 pixels from the sides and the lower end drifts by at most 8, so a
        // scratch runs the full height between x 42 and 758.
        const double x = rng.Range(50, 750);
        c.Line(x, 0, x + rng.Range(-8, 8), 600, 1.2, {240, 240, 230, 255}, false);
    }
    for (int i = 0; i < 4; ++i) {
        const double x = rng.Range(0, 800), y = rng.Range(0, 600);
        // The end lies within 30 pixels of the start on each axis, which limits a hair to about 42
        // pixels.
        c.Line(x, y, x + rng.Range(-30, 30), y + rng.Range(-30, 30), 1.5, {20, 20, 20, 255}, false);
    }
    WritePicture(name, c);
}

}  // namespace

// Returns the work without doing it: twelve page jobs, one for the dialogues and one for the
// noise. Nothing is drawn or written until the caller runs them.
std::vector<std::function<void()>> StoryPictureJobs() {
    std::vector<std::function<void()>> jobs;
    // The position in this list is the scene number handed to WriteEventPicture, so reordering
    // names would put the wrong picture under a name.
    const char* pictures[] = {
        "オープニング1",        "オープニング2",        "オープニング3",
        "エンディング1",        "エンディング2",        "エンディング3",
        "インターミッションA1", "インターミッションA2", "インターミッションB1",
        "インターミッションB2", "インターミッションC1", "インターミッションC2"};
    for (int i = 0; i < 12; ++i) {
        const std::string name = std::string("event\\") + pictures[i] + ".png";
        // Captures by value because both name and i are gone by the time the job runs.
        jobs.push_back([name, i] { WriteEventPicture(name, i); });
    }
    jobs.push_back([] {
        for (const Dialogue& d : Dialogues())
            WriteDialogue(d);
    });
    jobs.push_back([] {
        // Different seeds give the two overlays different patterns.
        WriteNoise("event\\noise_a.png", 57);
        WriteNoise("event\\noise_b.png", 58);
    });
    return jobs;
}

}  // namespace mediagen
