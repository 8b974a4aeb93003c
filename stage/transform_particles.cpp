#include "stage/transform_particles.h"

// placeholder: the transformation particles are not built yet
void StartTransformEffect() {}
