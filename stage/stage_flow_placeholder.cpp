// PLACEHOLDER: stage start, the stage step and the stage-clear step are not built yet. These
// empty routines only let the scene loop and SetScene link; nothing here is the real stage play.
#include "stage/stage_flow.h"

void RunStageStep() {}
void RunStageClearStep() {}
void StartStage() {}
void ResetGameProgress() {}
