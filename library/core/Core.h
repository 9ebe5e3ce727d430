#pragma once

// Images and ROIs, vectors, errors, serialization, drawing, and what the processor offers.

#include "core/CpuInfo.h"
#include "core/EException.h"
#include "core/EImage.h"
#include "core/ESerializer.h"
#include "core/EVector.h"
#include "core/Rounding.h"
#include "core/TimeoutTimer.h"
#include "core/Zarn.h"
#include "core/drawing/EGDIDrawAdapter.h"
#include "core/drawing/ImageDC.h"
