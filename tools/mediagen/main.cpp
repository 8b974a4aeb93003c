// mediagen: writes the game's whole media folder and its two tuning files into a folder (the
// game's working folder), the same bytes on every run. Usage: mediagen <folder> [threads].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <thread>

#include "tools/mediagen/common.h"
#include "tools/mediagen/jobs.h"
#include "tools/mediagen/models.h"
#include "tools/mediagen/movie.h"
#include "tools/mediagen/music.h"
#include "tools/mediagen/pictures.h"
#include "tools/mediagen/sounds.h"
#include "tools/mediagen/tuning.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mediagen <output folder> [threads]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path root = argv[1];
    const unsigned threads =
        argc > 2 ? unsigned(std::atoi(argv[2])) : std::max(1u, std::thread::hardware_concurrency());
    try {
        std::filesystem::create_directories(root);
        mediagen::SetOutputRoot(root);
        // The slow jobs (movie, music) go first so that the short ones fill in around them.
        std::vector<mediagen::Job> jobs = mediagen::MovieJobs();
        for (auto* kind : {&mediagen::MusicJobs, &mediagen::PictureJobs, &mediagen::ModelJobs,
                           &mediagen::SoundJobs})
            for (auto& job : (*kind)())
                jobs.push_back(std::move(job));
        jobs.push_back(&mediagen::WriteTuningFiles);
        mediagen::RunJobs(jobs, threads);
        mediagen::WriteContactSheet(root / "media-contact-sheet.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mediagen: %s\n", e.what());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("mediagen: media set written to %s in %.2f s on %u threads\n", root.c_str(),
                seconds, threads);
    return 0;
}
