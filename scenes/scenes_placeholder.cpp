// PLACEHOLDER: the title, stage-select, event and gallery scenes are not built yet. These empty
// routines only let the scene loop and SetScene link; nothing here is the real scene.
#include "scenes/scenes.h"

void EnterTitle(int) {}
void RunTitleStep() {}
void LeaveTitle() {}

void EnterStageSelect() {}
void RunStageSelectStep() {}
void LeaveStageSelect() {}

void EnterOpening() {}
void RunOpeningStep() {}
void LeaveOpening() {}

void EnterEnding() {}
void RunEndingStep() {}
void LeaveEnding() {}

void EnterIntermission() {}
void RunIntermissionStep() {}
void LeaveIntermission() {}

void EnterGallery() {}
void RunGalleryStep() {}
void LeaveGallery() {}

void EnterGalleryPicture() {}
void RunGalleryPictureStep() {}
void LeaveGalleryPicture() {}
