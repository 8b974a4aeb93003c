#pragma once
// The classes that the class registry knows from the start. Kept apart from com.cpp so that the
// registry itself stays free of what the classes are.
#include <map>

#include "compat/com.h"

void AddBuiltInClasses(std::map<CLSID, ClassFactory>& factories);
