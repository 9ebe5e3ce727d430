#pragma once

// Reading Data Matrix codes.

#include "matrixcode/EMatrixCode.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "matrixcode/EMatrixCodeTypes.h"
#include "matrixcode/MatrixCodeSearchParams.h"
