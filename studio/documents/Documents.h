#pragma once

namespace Veltrane::TalvekStudio
{

struct WindowTable;

/// Adds the templates of the vector and kernel documents. That of the image document comes with its view.
void RegisterDocuments(WindowTable& table);

} // namespace Veltrane::TalvekStudio
