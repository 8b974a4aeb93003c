// The routines of stage play that the scene loop and SetScene call.
#pragma once

// One frame of stage play.
void RunStageStep();
// One frame of the stage-clear screen.
void RunStageClearStep();
// Starts the stage g_StageIndex: walls, actors, items, entry scenes and music.
void StartStage();
// Back to the tenth stage with three lives and no score.
void ResetGameProgress();
