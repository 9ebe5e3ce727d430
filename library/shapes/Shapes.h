#pragma once

// Geometry values, the interactive shapes that carry them, and the calibration that maps pixels to world units.

#include "shapes/ECircleShape.h"
#include "shapes/EFrameShape.h"
#include "shapes/ELineShape.h"
#include "shapes/EPointShape.h"
#include "shapes/ERectangleShape.h"
#include "shapes/EWedgeShape.h"
#include "shapes/EWorldShape.h"
