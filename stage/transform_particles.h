// The particle effect of the heroine's transformation.
#pragma once

// Creates particle emitter 1 at the heroine as her transformation starts.
void StartTransformEffect();
