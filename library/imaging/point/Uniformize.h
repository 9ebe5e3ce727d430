#pragma once

#include "core/EImage.h"
#include "core/EVector.h"

// Corrects uneven lighting. A reference is what the camera saw of a uniform target, and its level is what that should
// have been. Colours are corrected component by component, quotients are truncated, and results saturate to 0..255.
//
// A reference vector has one element for each column, else EError_InvalidVectorLength is thrown. With vectors the gain
// of a column is held in steps of 1 / 4096, so a result may be a level or two away from the formula.

namespace Veltrane::Ambrix::ZarnImage
{

/// @name One reference
/// Multiplicative: source x light / lightReference, or 255 where the reference is 0.
/// Additive: source + light - lightReference.
/// @{
void Uniformize(const EROIBW8* source, EBW8 light, const EROIBW8* lightReference, EROIBW8* destination,
                bool multiplicative = true);
void Uniformize(const EROIC24* source, EC24 light, const EROIC24* lightReference, EROIC24* destination,
                bool multiplicative = true);
void Uniformize(const EROIBW8* source, EBW8 light, const EBW8Vector* lightReference, EROIBW8* destination,
                bool multiplicative = true);
void Uniformize(const EROIC24* source, EC24 light, const EC24Vector* lightReference, EROIC24* destination,
                bool multiplicative = true);
/// @}

/// @name Two references
/// (source - darkReference) (light - dark) / (lightReference - darkReference) + dark, or 255 where they are equal.
/// @{
void Uniformize(const EROIBW8* source, EBW8 light, const EROIBW8* lightReference, EBW8 dark,
                const EROIBW8* darkReference, EROIBW8* destination);
void Uniformize(const EROIC24* source, EC24 light, const EROIC24* lightReference, EC24 dark,
                const EROIC24* darkReference, EROIC24* destination);
void Uniformize(const EROIBW8* source, EBW8 light, const EBW8Vector* lightReference, EBW8 dark,
                const EBW8Vector* darkReference, EROIBW8* destination);
void Uniformize(const EROIC24* source, EC24 light, const EC24Vector* lightReference, EC24 dark,
                const EC24Vector* darkReference, EROIC24* destination);
/// @}

} // namespace Veltrane::Ambrix::ZarnImage
