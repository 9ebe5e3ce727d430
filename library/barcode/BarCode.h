#pragma once

// Reading one-dimensional bar codes.

#include "barcode/EBarCode.h"
