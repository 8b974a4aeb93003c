/*
 * Connects the engine to SDL and OpenGL: one Impl holds the window, renderer, audio, movie
 * decoders and input state, and the methods forward to them. Events are drained by both
 * PumpMessages and ReadInput, and they update the key table, the joystick and the running flag.
 * Present shows a frame, saves it if the plan wants it and may end the run. Window and renderer
 * can be missing, so their users test for null, while audio exists from construction to
 * destruction.
 */
#include "engine/sdl_backend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <ctime>
#include <thread>
#include <unordered_map>

#include "audio_mixer.h"
#include "core/state.h"
#include "input_map.h"
#include "movie_decoder.h"
#include "renderer.h"
#include "screenshots.h"
#include "window.h"

namespace engine {

namespace {
// Escape in the numbering that ScanCodeForSdlScancode returns, which also indexes the key table.
constexpr int kEscape = 1;
}  // namespace

struct SdlBackend::Impl {
    bool video = false;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioMixer> audio;
    std::unordered_map<int, std::unique_ptr<MovieDecoder>> movies;
    ScreenshotPlan plan;
    Pixels shot;
    // One byte per scan code, 1 while the key is held; it keeps its values between event drains.
    std::array<uint8_t, 256> keys{};
    SDL_Joystick* joystick = nullptr;
    bool running = true;
    uint64_t presented = 0;

    void OpenFirstJoystick() {
        // A device that fails to open leaves the pointer null, so the loop tries the next one and
        // stops at the first success.
        for (int i = 0; i < SDL_NumJoysticks() && joystick == nullptr; ++i)
            joystick = SDL_JoystickOpen(i);
    }

    void OnKey(const SDL_KeyboardEvent& key) {
        const int code = ScanCodeForSdlScancode(key.keysym.scancode);
        // Code 0 means the key has no counterpart, so slot 0 of the table stays clear.
        if (code == 0) return;
        const bool down = key.state == SDL_PRESSED;
        keys[code] = down ? 1 : 0;
        // Until the game turns Escape into an ordinary key, it closes the program.
        if (down && code == kEscape && GetState().display.escapeEnabled) running = false;
    }

    void OnJoystickRemoved(SDL_JoystickID which) {
        // Removal events carry an instance id, not the device index that added events carry, so
        // the held joystick is compared by instance. Losing some other pad changes nothing.
        if (joystick == nullptr || SDL_JoystickInstanceID(joystick) != which) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        OpenFirstJoystick();
    }

    // Handles every queued event: window closing, keys (the engine keeps its own key states,
    // so events pushed into SDL's queue count like real ones) and joysticks coming and going.
    void DrainEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    OnKey(event.key);
                    break;
                case SDL_JOYDEVICEADDED:
                    // Only one joystick is held at a time; a second one is ignored until the first
                    // is removed.
                    if (joystick == nullptr) joystick = SDL_JoystickOpen(event.jdevice.which);
                    break;
                case SDL_JOYDEVICEREMOVED:
                    OnJoystickRemoved(event.jdevice.which);
                    break;
                default:
                    break;
            }
        }
    }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {
    // The joystick keeps reading when the window is not focused (a pad is not a keyboard).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The subsystems start separately so that a failure of video still leaves events and joysticks
    // working.
    SDL_Init(SDL_INIT_EVENTS);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    impl_->video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (impl_->video) {
        impl_->window = std::make_unique<Window>();
        // The renderer needs the window's GL context. If there is none, or Init fails, the
        // renderer stays null and the backend carries on without drawing.
        if (impl_->window->HasContext()) {
            impl_->renderer = std::make_unique<Renderer>();
            if (!impl_->renderer->Init(640, 480)) impl_->renderer.reset();
        }
    }
    impl_->audio = std::make_unique<AudioMixer>();
    impl_->OpenFirstJoystick();
}

SdlBackend::~SdlBackend() {
    // Released by hand because the members of Impl would otherwise outlive this body and so
    // SDL_Quit. The renderer goes before the window, whose context its GL work depends on.
    impl_->movies.clear();
    impl_->audio.reset();
    impl_->renderer.reset();
    impl_->window.reset();
    if (impl_->joystick != nullptr) SDL_JoystickClose(impl_->joystick);
    SDL_Quit();
}

uint32_t SdlBackend::NowMs() {
    // Milliseconds of the monotonic clock, which starts at boot like the timer the game was
    // made for (it seeds its random numbers from it); the engine works with differences, so
    // the wrap after 49 days does no harm.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

void SdlBackend::SleepUntilMs(uint32_t ms) {
    // The signed difference survives the clock's wrap: with now at 4294967290 and a target of 5 it
    // is 11 ms. A target already past gives a negative number and no sleep.
    const int32_t wait = static_cast<int32_t>(ms - NowMs());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

void SdlBackend::PumpMessages() {
    impl_->DrainEvents();
}

bool SdlBackend::IsRunning() {
    return impl_->running;
}

void SdlBackend::ReadInput(InputSnapshot& input) {
    impl_->DrainEvents();
    input.keys = impl_->keys;
    // Without a joystick the input reads as centred with no button pressed, whatever the snapshot
    // held before.
    input.joystickX = input.joystickY = 0;
    input.fireA = input.fireB = false;
    if (SDL_Joystick* joystick = impl_->joystick) {
        input.joystickX = RescaleJoystickAxis(SDL_JoystickGetAxis(joystick, 0));
        input.joystickY = RescaleJoystickAxis(SDL_JoystickGetAxis(joystick, 1));
        input.fireA = SDL_JoystickGetButton(joystick, 0) != 0;
        input.fireB = SDL_JoystickGetButton(joystick, 1) != 0;
    }
}

void SdlBackend::Present(const State& state) {
    // Counted first, so the first frame is number 1, and counted even without a renderer, so the
    // quitting frame still works then.
    ++impl_->presented;
    if (Renderer* renderer = impl_->renderer.get()) {
        int width = 0, height = 0;
        impl_->window->DrawableSize(width, height);
        renderer->Present(state, width, height);
        // The picture is read before Swap, since a swap leaves the contents of the back buffer
        // undefined.
        if (impl_->plan.Wants(impl_->presented)) {
            renderer->ReadScreen(0, 0, renderer->Width(), renderer->Height(), impl_->shot);
            WritePng(impl_->plan.PathFor(impl_->presented), impl_->shot);
        }
        impl_->window->Swap();
    }
    // Tested after drawing, so with a limit of 3 the third frame is still shown and saved before
    // running turns false.
    if (impl_->plan.QuitAfter() != 0 && impl_->presented >= impl_->plan.QuitAfter())
        impl_->running = false;
}

void SdlBackend::Render3D(const State& state) {
    if (impl_->renderer) impl_->renderer->Render3D(state);
}

void SdlBackend::GrabScreen(const State& state, int x1, int y1, int x2, int y2, Pixels& out) {
    if (Renderer* renderer = impl_->renderer.get()) {
        // The state is composed anew, so the pixels show the state passed in rather than the last
        // frame presented.
        renderer->Compose(state, false);
        renderer->ReadScreen(x1, y1, x2, y2, out);
        return;
    }
    // Without a renderer the screen reads as opaque black.
    out.width = x2 > x1 ? x2 - x1 : 0;
    out.height = y2 > y1 ? y2 - y1 : 0;
    // A reversed or empty rectangle has a zero side and gives no bytes. A 2 by 1 one gives 8 zero
    // bytes, of which 3 and 7, the alphas, then become 255.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
}

bool SdlBackend::HasDisplayMode(int width, int height, int depth) {
    return impl_->window != nullptr && impl_->window->OffersMode(width, height, depth);
}

void SdlBackend::ApplyDisplay(const State& state) {
    if (impl_->window) impl_->window->Apply(state.display);
    if (impl_->renderer) impl_->renderer->Resize(state.display.modeWidth, state.display.modeHeight);
}

void SdlBackend::SoundChanged(int id, const State& state) {
    impl_->audio->SoundChanged(id, state);
}

void SdlBackend::MusicChanged(int id, const State& state) {
    impl_->audio->MusicChanged(id, state);
}

bool SdlBackend::OpenMovie(int id, const char* path, uint32_t& lengthMs) {
    // The old decoder goes first, so after a failed open the id has no movie; lengthMs is then
    // left untouched.
    impl_->movies.erase(id);
    auto decoder = std::make_unique<MovieDecoder>();
    if (!decoder->Open(path)) return false;
    lengthMs = decoder->LengthMs();
    impl_->movies[id] = std::move(decoder);
    return true;
}

void SdlBackend::UpdateMovie(int id, State& state) {
    const auto found = impl_->movies.find(id);
    const Movie* movie = state.movies.Find(id);
    // The decoder and the state's movie are looked up separately, and an id missing from either
    // one is ignored.
    if (found == impl_->movies.end() || movie == nullptr) return;
    // The playing position is the time since startedAt, which therefore has to be on the clock of
    // NowMs.
    found->second->Update(*movie, NowMs() - movie->startedAt, state);
}

void SdlBackend::CloseMovie(int id) {
    impl_->movies.erase(id);
}

bool SdlBackend::HasRenderer() const {
    return impl_->renderer != nullptr;
}

void SdlBackend::FinishRendering() {
    // Blocks until the GL commands issued so far have completed; it is skipped without a renderer,
    // when there may be no context to call into.
    if (impl_->renderer) glFinish();
}

bool SdlBackend::IsSoundAudible(int id) const {
    return impl_->audio->IsSoundAudible(id);
}
bool SdlBackend::IsMusicAudible(int id) const {
    return impl_->audio->IsMusicAudible(id);
}
const char* SdlBackend::AudioDriver() const {
    return impl_->audio->Driver().c_str();
}
unsigned SdlBackend::WindowId() const {
    return impl_->window ? impl_->window->Id() : 0;
}
uint64_t SdlBackend::FramesPresented() const {
    return impl_->presented;
}

}  // namespace engine
