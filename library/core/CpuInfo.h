#pragma once

namespace Veltrane::Ambrix::CpuInfo
{

/// True if the processor has the SSE2 instructions. The processor is asked once, on the first call.
bool HasSSE2();

} // namespace Veltrane::Ambrix::CpuInfo
