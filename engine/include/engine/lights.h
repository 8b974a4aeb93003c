// Lights: light 0 always exists (a directional light until made a point light); others are made.
#pragma once

// Makes light `id` a point light at (x, y, z).
void SetPointLight(int id, float x, float y, float z);
// Ambient light level in percent.
void SetAmbientLight(int percent);
void SetAmbientLightColor(unsigned int color);
// Creates light `id` (1 and up) as a point light at the origin.
void MakeLight(int id);
void PositionLight(int id, float x, float y, float z);
void DeleteLight(int id);
