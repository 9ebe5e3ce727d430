#pragma once

// Reading Data Matrix codes.

#include "matrixcode/EMatrixCodeTypes.h"
