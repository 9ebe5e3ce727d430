#pragma once

// Template matching by correlation.

#include "matching/EMatcher.h"
