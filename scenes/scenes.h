// The title, story and gallery scenes: each has an enter routine, a per-frame step and a leave
// routine, called by the scene loop and SetScene.
#pragma once

// Enters the title menu; `playMusic` 0 keeps the music that is playing (back from the stage
// select), 1 starts the title music.
void EnterTitle(int playMusic);
void RunTitleStep();
void LeaveTitle();

void EnterStageSelect();
void RunStageSelectStep();
void LeaveStageSelect();

void EnterOpening();
void RunOpeningStep();
void LeaveOpening();

void EnterEnding();
void RunEndingStep();
void LeaveEnding();

void EnterIntermission();
void RunIntermissionStep();
void LeaveIntermission();

void EnterGallery();
void RunGalleryStep();
void LeaveGallery();

void EnterGalleryPicture();
void RunGalleryPictureStep();
void LeaveGalleryPicture();
