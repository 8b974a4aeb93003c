// Sounds and music tracks: WAV and MP3 files. Playback runs on the engine's clock, so the
// "playing" queries answer the same with or without an audio device.
#pragma once

void LoadSound(const char* path, int id);
void DeleteSound(int id);
int GetSoundExist(int id);
// Plays once from the start, or loops until stopped.
void PlaySound(int id);
void LoopSound(int id);
void StopSound(int id);
int GetSoundPlaying(int id);
// The sound's length in milliseconds; 0 for a missing sound.
int GetSoundLengthMs(int id);

void LoadMusic(const char* path, int id);
void DeleteMusic(int id);
int GetMusicExist(int id);
void PlayMusic(int id);
void LoopMusic(int id);
void StopMusic(int id);
int GetMusicPlaying(int id);
int GetMusicLengthMs(int id);
