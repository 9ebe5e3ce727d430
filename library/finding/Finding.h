#pragma once

// Geometric pattern finding.

#include "finding/EPatternFinder.h"
