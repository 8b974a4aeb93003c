/*
 * Lists every media file as one table of path, kind and expected size or frame count, and answers
 * lookups in it. Build fills the table with models first, then pictures, then sounds, music and
 * the movie. AllMediaFiles runs it once on the first call and keeps the result, and the two other
 * lookups read that same table. Paths are compared byte for byte, so backslashes, letter case and
 * the Japanese characters must match exactly.
 */
#include "tools/mediagen/names.h"

#include <cstdio>
#include <stdexcept>

namespace mediagen {

// AddModels takes two models from each name, with the suffixes 1 and 2, which makes 32 in all. An
// entry fewer than the stated size would leave a null pointer that is then used as text.
const char* const kBalloonNames[16] = {"Pobbin",     "Tasker",     "Lindle",     "Razzek",
                                       "フキダシ",   "Wozzel",     "Hemsby",     "Brakko",
                                       "Fennic",     "Quimby",     "Nuffle",     "ニセPobbin",
                                       "ニセTasker", "ニセWozzel", "ニセHemsby", "ニセLindle"};

const char* const kHeroineNames[5] = {"veko", "tamsel", "ludra", "pirell", "sylvet"};

// The extensions mix upper and lower case, and that is part of the name: a lookup with ".wav" does
// not find an entry spelled ".WAV".
const char* const kSoundFiles[14] = {
    "bgm\\敵収容中.WAV",    "bgm\\敵収容完了.WAV", "bgm\\罠設置.wav",
    "bgm\\後方注意.WAV",    "bgm\\変身.wav",       "bgm\\パワーアップ時の敵消滅.WAV",
    "bgm\\捕獲中.WAV",      "bgm\\敵登場.WAV",     "bgm\\敵登場背景音.WAV",
    "どうもありがとう.wav", "やったー.mp3",        "きゃー！.wav",
    "bgm\\gameover.wav",    "bgm\\Sylvet登場.wav"};

namespace {

// Width and height stay 0 for models; minFrames is 0 for those listed without an animation length.
void Model(std::vector<MediaFile>& out, std::string path, int minFrames) {
    out.push_back({std::move(path), MediaKind::kModel, 0, 0, minFrames});
}
void Picture(std::vector<MediaFile>& out, std::string path, int w, int h) {
    out.push_back({std::move(path), MediaKind::kPicture, w, h, 0});
}
// The pattern must hold exactly one int conversion. A result longer than 127 bytes would be cut
// without notice, and a Japanese character takes three bytes in UTF-8.
std::string Format(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

void AddModels(std::vector<MediaFile>& out) {
    // HeroinePoseAt has its last range end at frame 110, and CreaturePoseAt ends at 30, the count
    // used for the enemies below.
    Model(out, "Sylvetパワード\\パワード.x", 110);
    Model(out, "Sylvetノーマル\\ノーマル.x", 110);
    const char* enemies[] = {
        "Pobbin\\Pobbin走りはまりA00L.x",         "Tasker\\Tasker走りはまりA00L.x",
        "Lindle\\Lindle走りはまりA00L.x",         "Razzek\\Razzek走り00.x",
        "Wozzel\\Wozzel走りはまりA00L.x",         "Hemsby\\Hemsby走りはまりA01L.x",
        "Brakko\\Brakko走りはまりA00L.x",         "Fennic\\Fennic走りはまりA01L.x",
        "Quimby\\Quimby走りはまりA00L.x",         "Nuffle\\Nuffle走りはまりA01L.x",
        "ニセPobbin\\ニセPobbin走りはまりA00L.x", "ニセTasker\\ニセTasker走りはまりA00L.x",
        "ニセWozzel\\ニセWozzel走りはまりA00L.x", "ニセHemsby\\ニセHemsby走りはまりA01L.x",
        "ニセLindle\\ニセLindle走りはまりA00L.x"};
    for (const char* e : enemies)
        Model(out, e, 30);
    Model(out, "Slinko\\Slinko01.x", 30);
    Model(out, "トラップ\\トラップ05.x", 10);
    for (const char* b : kBalloonNames) {
        Model(out, std::string("フキダシ\\") + b + "1.x", 0);
        Model(out, std::string("フキダシ\\") + b + "2.x", 0);
    }
    Model(out, "壁床\\仕切りブロック.x", 0);
    Model(out, "壁床\\床.x", 0);
    Model(out, "アイテム\\パワーアップ.x", 0);
    Model(out, "アイテム\\お宝.x", 0);
    Model(out, "アイテム\\スピードアップ.x", 0);
    Model(out, "effect\\e1.x", 0);
    Model(out, "effect\\e2.x", 0);
    Model(out, "hurry.x", 100);
    Model(out, "READY GO.x", 100);
    Model(out, "clear.x", 100);
    // The title and stage-select models (objects 459 to 465), which the scenes load.
    Model(out, "menu\\backplane.x", 0);
    Model(out, "menu\\menu.x", 95);
    Model(out, "menu\\worlddial.x", 0);
    Model(out, "menu\\rounddial.x", 0);
    Model(out, "menu\\stagepanel.x", 0);
    Model(out, "menu\\titlechara.x", 260);
}

void AddPictures(std::vector<MediaFile>& out) {
    for (int w = 1; w <= 4; ++w)
        Picture(out, Format("wall_%02d.png", w), 1024, 512);
    Picture(out, "fire.png", 64, 64);
    Picture(out, "trap_lamp.png", 48, 48);
    Picture(out, "frame.png", 800, 600);
    for (int w = 1; w <= 4; ++w)
        Picture(out, Format("level%d.png", w), 170, 36);
    for (int r = 1; r <= 5; ++r)
        Picture(out, Format("r%d.png", r), 80, 38);
    Picture(out, "effect1.png", 64, 256);
    Picture(out, "effect2.png", 64, 64);
    Picture(out, "effect\\ピンク.png", 128, 128);
    Picture(out, "effect\\リング2.png", 128, 128);
    Picture(out, "shadow.png", 64, 64);
    Picture(out, "number.png", 300, 36);
    Picture(out, "number2.png", 150, 36);
    Picture(out, "loading.png", 800, 600);
    Picture(out, "loading2.png", 32, 32);
    Picture(out, "gameover.png", 800, 600);
    Picture(out, "black.png", 800, 600);
    Picture(out, "menu\\タイトルバック.png", 800, 600);
    // Model textures.
    Picture(out, "壁床\\block.png", 128, 128);
    Picture(out, "壁床\\floor.png", 128, 128);
    // Event scenes.
    for (int i = 1; i <= 3; ++i)
        Picture(out, Format("event\\オープニング%d.png", i), 800, 600);
    for (int i = 1; i <= 3; ++i)
        Picture(out, Format("event\\エンディング%d.png", i), 800, 600);
    // Gives six pictures, A1 to C2. The dialogue strips below use the same numbering after "IM_",
    // so IM_B2_1 belongs to picture B2.
    for (const char* set : {"A", "B", "C"})
        for (int i = 1; i <= 2; ++i)
            Picture(out,
                    std::string("event\\インターミッション") + set + std::to_string(i) + ".png",
                    800, 600);
    const char* dialogues[] = {
        "OP1_1",   "OP2_1",   "OP3_1",   "OP3_2",   "OP3_3",   "OP3_4",   "OP3_5",   "OP3_6",
        "OP3_7",   "OP3_8",   "ED1_1",   "ED1_2",   "ED1_3",   "ED2_1",   "ED2_2",   "ED3_1",
        "ED3_2",   "ED3_3",   "ED3_4",   "ED3_5",   "IM_A1_1", "IM_A1_2", "IM_A1_3", "IM_A2_1",
        "IM_A2_2", "IM_B1_1", "IM_B1_2", "IM_B1_3", "IM_B2_1", "IM_B2_2", "IM_C1_1", "IM_C2_1"};
    for (const char* d : dialogues)
        Picture(out, std::string("event\\台詞") + d + ".png", 800, 101);
    Picture(out, "event\\noise_a.png", 800, 600);
    Picture(out, "event\\noise_b.png", 800, 600);
    // Gallery.
    for (int h = 0; h < 5; ++h) {
        const std::string name = kHeroineNames[h];
        // Index 2 is the one gallery entry in landscape format: its picture is 1100 by 800 and its
        // samples 500 by 364, with both sides swapped for the others. Reordering kHeroineNames
        // would move this exception to another name.
        const bool landscape = h == 2;
        Picture(out, "cgmode\\" + name + ".png", landscape ? 1100 : 800, landscape ? 800 : 1100);
        Picture(out, "cgmode\\" + name + "kao.png", 200, 200);
        Picture(out, "cgmode\\" + name + "kaobw.png", 200, 200);
        // Six samples numbered from 00 to 05, which with the three pictures above makes nine files
        // per name.
        for (int s = 0; s <= 5; ++s)
            Picture(out, "cgmode\\" + name + Format("_sam%02d.png", s), landscape ? 500 : 364,
                    landscape ? 364 : 500);
    }
    for (int i = 1; i <= 5; ++i)
        Picture(out, Format("cgmode\\pobbkao%02d.png", i), 200, 200);
    Picture(out, "cgmode\\cursor.png", 40, 40);
    Picture(out, "cgmode\\cgbg.png", 800, 600);
}

void AddSounds(std::vector<MediaFile>& out) {
    for (const char* s : kSoundFiles)
        out.push_back({s, MediaKind::kSound, 0, 0, 0});
    // These names and the five below must stay the same as those MusicJobs writes, since the two
    // lists are kept separately.
    for (int w = 1; w <= 4; ++w) {
        out.push_back({Format("bgm\\stagebgm%02d.mp3", w), MediaKind::kMusic, 0, 0, 0});
        out.push_back({Format("bgm\\stagebgm%02ds.mp3", w), MediaKind::kMusic, 0, 0, 0});
    }
    for (const char* m : {"bgm\\clearbgm.mp3", "bgm\\title.mp3", "bgm\\demobgm01.mp3",
                          "bgm\\demobgm02.mp3", "bgm\\edbgm.mp3"})
        out.push_back({m, MediaKind::kMusic, 0, 0, 0});
    // The size repeats kWidth and kHeight from movie.cpp and has to change with them.
    out.push_back({"op2.mpg", MediaKind::kMovie, 320, 240, 0});
}

std::vector<MediaFile> Build() {
    std::vector<MediaFile> out;
    AddModels(out);
    AddPictures(out);
    AddSounds(out);
    return out;
}

}  // namespace

const std::vector<MediaFile>& AllMediaFiles() {
    // Built on the first call, and by one thread only even if several arrive together. The table
    // is const and lives until the program ends, so references into it stay valid.
    static const std::vector<MediaFile> files = Build();
    return files;
}

// Returns copies in table order; a kind without entries gives an empty vector.
std::vector<MediaFile> MediaFilesOf(MediaKind kind) {
    std::vector<MediaFile> out;
    for (const MediaFile& f : AllMediaFiles())
        if (f.kind == kind) out.push_back(f);
    return out;
}

// Searches from the front, so the first of two equal paths would be returned. An unknown path
// throws instead of giving an empty entry, so a misspelt name shows up at once.
const MediaFile& FindMedia(const std::string& path) {
    for (const MediaFile& f : AllMediaFiles())
        if (f.path == path) return f;
    throw std::runtime_error("not in the names table: " + path);
}

}  // namespace mediagen
