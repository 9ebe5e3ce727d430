#include "tools/gauging/PkvEGaugeAbstract.h"
#include "tools/gauging/PkvEShapeAbstract.h"
