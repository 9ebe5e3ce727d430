#pragma once

// Geometry values, the interactive shapes that carry them, and the calibration that maps pixels to world units.

#include "geometry/shapes/ECircleShape.h"
#include "geometry/shapes/EFrameShape.h"
#include "geometry/shapes/ELineShape.h"
#include "geometry/shapes/EPointShape.h"
#include "geometry/shapes/ERectangleShape.h"
#include "geometry/shapes/EWedgeShape.h"
#include "geometry/shapes/EWorldShape.h"
