// The event scenes: the opening, the ending and the intermission tell the story as pages of a
// full-screen picture with a dialogue image along the bottom, part of which a black box may hide
// so that its lines appear one after another. Confirm turns the page, cancel skips the rest.
#pragma once

#include <cstdint>
#include <span>

// A page's black box starts at this screen line, or the whole dialogue shows.
inline constexpr int kNoDialogueBox = -1;
// g_EventPage of a skipped scene.
inline constexpr int kEventSkipped = 100;

struct EventPage {
    int picture;   // image id
    int dialogue;  // image id
    int boxTop;    // screen y from which the dialogue is hidden, or kNoDialogueBox
};

// The page shown, from 0; any index at or past the scene's page count ends the scene.
extern int32_t g_EventPage;
// Confirm was acted on and has not been released.
extern uint8_t g_EventPageLatch;

std::span<const EventPage> GetOpeningPages();
std::span<const EventPage> GetEndingPages();
// The intermission's pages for a stage index: set A for 0 to 5, B for 6 to 10, C for 11 to 15,
// and none (an empty span) above 15, the index read as an unsigned number.
std::span<const EventPage> GetIntermissionPages(int32_t stageIndex);
