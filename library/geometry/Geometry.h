#pragma once

// Geometry values, the interactive shapes that carry them, and the calibration that maps pixels to world units.

#include "geometry/ECircle.h"
#include "geometry/ELine.h"
#include "geometry/ERectangle.h"
#include "geometry/EWedge.h"
