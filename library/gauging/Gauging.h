#pragma once

// Gauges: shapes that locate the edges near them to a fraction of a pixel.

#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"
#include "gauging/ERectangleGauge.h"
#include "gauging/EWedgeGauge.h"
#include "gauging/PointGauge2.h"
#include "gauging/RoiCompatibleGauges.h"
