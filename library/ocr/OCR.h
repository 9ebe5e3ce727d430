#pragma once

// Reading printed characters with a learnt font.

#include "ocr/EOCR.h"
