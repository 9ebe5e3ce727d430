#pragma once

#include "matrixcode/internal/decoder/GridDecoder.h"
#include "matrixcode/internal/decoder/GridDigestSet.h"
#include "matrixcode/internal/hypotheses/SizeHypothesis.h"
#include "matrixcode/internal/reading/DecodedSymbol.h"
#include "matrixcode/internal/reading/Samplers.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The end of every reading attempt: from the grey of the modules, under one hypothesis, to a text that can be
/// believed.
class StableDecoder
{
public:
    /// For a few trials. The size of the hypothesis must be known.
    StableDecoder(GridDecoder& decoder, const SizeHypothesis& hypothesis, const ReadContext& context)
        : m_decoder(decoder), m_hypothesis(hypothesis), m_context(context)
    {
    }

    /// For thousands of grids that differ little. None is decoded twice: the set, emptied now, holds those tried. And
    /// the two smallest sizes of ECC 200, of which a wrong one would sooner or later pass, must give the same text
    /// three times in a row.
    StableDecoder(GridDecoder& decoder, const SizeHypothesis& hypothesis, GridDigestSet& triedGrids,
                  const ReadContext& context)
        : m_decoder(decoder), m_hypothesis(hypothesis), m_context(context), m_triedGrids(&triedGrids)
    {
        triedGrids.Clear();
    }

    /// Tries the symbol as it is and mirrored, as far as the search allows. The centres of the corner modules are in
    /// symbol order. For a flipping, sample gives the ModuleLevels, or none if the size does not fit that way round.
    template <class Sample>
    Attempt Decode(const Quad& centres, Sample sample)
    {
        for (const EFlipping flipping : {EFlipping_No, EFlipping_Yes})
            if (Attempt symbol = m_context.Tries(flipping) ? GetStableDecoding(sample(flipping)) : std::nullopt)
            {
                symbol->flipping = flipping;
                symbol->corners = InGridOrder(centres, flipping);
                return symbol;
            }
        return std::nullopt;
    }

private:
    Attempt GetStableDecoding(const ModuleLevels& levels);

    /// Fills the decoder's grid. False if that grid was tried before.
    bool Classify(const ModuleLevels& levels, int threshold);

    /// Nothing if the grid cannot be decoded. A symbol without data gives an empty text.
    std::optional<std::string> DecodeGrid();

    bool IsConfirmed(const std::string& text);

    /// Looks for thresholds at which corrected modules read right and the text stays the same. Leaves the decoder with
    /// a grid in which those are no errors any more, and returns its text.
    std::optional<std::string> Stabilise(const ModuleLevels& levels, const std::string& text);

    GridDecoder& m_decoder;
    SizeHypothesis m_hypothesis;
    const ReadContext& m_context;
    GridDigestSet* m_triedGrids = nullptr;                   ///< Null for a few trials.
    std::array<std::optional<std::string>, 3> m_recentTexts; // none at first: an empty text, too, needs three decodes
    size_t m_nextRecentText = 0;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
