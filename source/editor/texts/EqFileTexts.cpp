#include "EqFileTexts.h"

#include "EditorTexts.h"

namespace vorlen::eqfiletexts
{

namespace
{
    constexpr TextPair lineText { "line ", "línea " };
    constexpr TextPair notText { "not a text file", "no es un archivo de texto" };
    constexpr TextPair tooLarge { "the file is larger than 1 MB", "el archivo pasa de 1 MB" };
    constexpr TextPair notEqFile { "no Preamp, Filter or GraphicEQ line: not a parametric EQ file",
                                   "no tiene ninguna línea Preamp, Filter ni GraphicEQ: no es un archivo de EQ paramétrico" };
    constexpr TextPair missing { "missing: ", "falta: " };
    constexpr TextPair notANumber { " is not a number", " no es un número" };
    constexpr TextPair outOfRange { " is out of range", " está fuera de rango" };
    constexpr TextPair unknownType { "unknown filter type ", "tipo de filtro desconocido: " };
    constexpr TextPair tooSteep { "a shelf slope this steep has no valid Q at its gain: ",
                                  "una pendiente de estante tan empinada no tiene un Q válido con esa ganancia: " };
    constexpr TextPair cannotRead { "the file cannot be read", "no se puede leer el archivo" };
    constexpr TextPair unknownUnit { " has a unit this value cannot have", " tiene una unidad que este valor no admite" };
    constexpr TextPair curveTooLarge { "the summed curve to fit reaches %1, beyond the 100 dB a correction curve can have",
                                       "la curva sumada a ajustar llega a %1, más allá de los 100 dB que puede tener una curva de corrección" };

    constexpr TextPair refused { "Nothing was imported: ", "No se importó nada: " };
    constexpr TextPair importedFilters { "Filters imported as bands: %1.", "Filtros importados como bandas: %1." };
    constexpr TextPair preamp { "The preamp of %1 dB is the output gain.", "El preamp de %1 dB quedó como ganancia de salida." };
    constexpr TextPair curveFitted { "The curve (%1 points) was fitted with %2 bands, %3 dB RMS from it.",
                                     "La curva (%1 puntos) se ajustó con %2 bandas, a %3 dB RMS de ella." };
    constexpr TextPair filtersFitted { "%1 filters are more than %2 bands: their curve was fitted with %3 bands, %4 dB RMS from it.",
                                       "%1 filtros son más de %2 bandas: su curva se ajustó con %3 bandas, a %4 dB RMS de ella." };
    constexpr TextPair perChannel { "Filters of channel L are on Left bands, those of channel R on Right bands.",
                                    "Los filtros del canal L están en bandas Izquierda, los del canal R en bandas Derecha." };
    constexpr TextPair preampsDiffer { "The left and right channels have different preamps: the output gain takes the lower one.",
                                       "Los canales izquierdo y derecho tienen preamps distintos: la ganancia de salida toma el menor." };
    constexpr TextPair skipped { "Skipped, not modelled here: ", "Se saltearon, acá no se modelan: " };
    constexpr TextPair allPass { "all-pass filter", "filtro pasatodo" };

    constexpr TextPair exported { "Bands exported as filters: %1.", "Bandas exportadas como filtros: %1." };
    constexpr TextPair asCurve { "Bands written as one GraphicEQ curve, since this format has no filter for them (tilt shapes, steeper slopes, dynamic, spectral or not stereo): %1.",
                                 "Bandas escritas como una curva GraphicEQ, porque este formato no tiene filtro para ellas (inclinaciones, pendientes más empinadas, dinámicas, espectrales o no estéreo): %1." };
    constexpr TextPair notWritten { "The file could not be written.", "No se pudo escribir el archivo." };

    constexpr TextPair importDialog { "Import EQ file", "Importar archivo de EQ" };
    constexpr TextPair exportDialog { "Export EQ file", "Exportar archivo de EQ" };

    juce::String fill (const TextPair& text, Language language, std::initializer_list<juce::String> values)
    {
        auto result = textFor (text, language);
        int n = 1;
        for (const auto& value : values)
            result = result.replace ("%" + juce::String (n++), value);
        return result;
    }

    juce::String fromUtf8 (const std::string& text) { return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())); }

    juce::String limits (double low, double high)
    {
        const bool spansZero = low < 0.0 && high > 0.0;
        return plainNumber (low) + " - " + plainNumber (high, spansZero);
    }

    // The limits a value out of range had to keep, after the value's own name: the reader's own.
    juce::String rangeOf (const juce::String& detail)
    {
        if (detail.startsWith ("Fc"))
            return " (" + limits (kEqFileMinHz, kEqFileMaxHz) + " Hz)";
        if (detail.startsWith ("Gain"))
            return " (" + limits (-kEqFileMaxGainDb, kEqFileMaxGainDb) + " dB)";
        if (detail.startsWith ("Preamp"))
            return " (" + limits (-kEqFileMaxPreampDb, kEqFileMaxPreampDb) + " dB)";
        if (detail.startsWith ("Q") || detail.startsWith ("BW"))
            return " (Q " + limits (kEqFileMinQ, kEqFileMaxQ) + ")";
        return {};
    }
}

juce::String problemText (const EqFileProblem& problem, Language language)
{
    const auto detail = fromUtf8 (problem.detail);
    juce::String text;
    switch (problem.issue)
    {
        case EqFileIssue::notText: text = textFor (notText, language); break;
        case EqFileIssue::tooLarge: text = textFor (tooLarge, language); break;
        case EqFileIssue::notEqFile: text = textFor (notEqFile, language); break;
        case EqFileIssue::missingValue: text = textFor (missing, language) + detail; break;
        case EqFileIssue::badNumber: text = "'" + detail + "'" + textFor (notANumber, language); break;
        case EqFileIssue::outOfRange: text = detail + textFor (outOfRange, language) + rangeOf (detail); break;
        case EqFileIssue::unknownType: text = textFor (unknownType, language) + "'" + detail + "'"; break;
        case EqFileIssue::slopeTooSteep: text = textFor (tooSteep, language) + detail; break;
        case EqFileIssue::cannotRead: text = textFor (cannotRead, language); break;
        case EqFileIssue::unknownUnit: text = "'" + detail + "'" + textFor (unknownUnit, language); break;
        case EqFileIssue::curveTooLarge: text = fill (curveTooLarge, language, { detail }); break;
    }
    return problem.line > 0 ? textFor (lineText, language) + juce::String (problem.line) + ": " + text : text;
}

juce::String importMessage (const EqFileImport& result, Language language)
{
    if (! result.ok())
        return textFor (refused, language) + problemText (*result.problem, language) + ".";

    const auto rms = juce::String (result.fitRmsDb, 2);
    const int direct = result.bands.count - result.fittedBands;
    juce::StringArray lines;
    if (direct > 0 || result.bands.count == 0)
        lines.add (fill (importedFilters, language, { juce::String (direct) }));
    if (direct < result.filterCount)
        lines.add (fill (filtersFitted, language, { juce::String (result.filterCount), juce::String (kNumBands),
                                                    juce::String (result.fittedBands), rms }));
    else if (result.curvePoints > 0)
        lines.add (fill (curveFitted, language, { juce::String (result.curvePoints), juce::String (result.fittedBands), rms }));
    if (result.perChannel)
        lines.add (textFor (perChannel, language));
    lines.add (fill (preamp, language, { juce::String (result.outputDb, 1) }));
    if (result.preampsDiffer)
        lines.add (textFor (preampsDiffer, language));

    if (! result.skipped.empty())
    {
        juce::StringArray items;
        for (const auto& s : result.skipped)
            items.add (textFor (lineText, language) + juce::String (s.line) + " ("
                       + (s.what == "AP" ? textFor (allPass, language) : fromUtf8 (s.what)) + ")");
        lines.add (textFor (skipped, language) + items.joinIntoString (", ") + ".");
    }
    return lines.joinIntoString ("\n");
}

juce::String exportMessage (const EqFileExport& result, bool written, Language language)
{
    if (! written)
        return textFor (notWritten, language);
    auto text = fill (exported, language, { juce::String (result.filterCount) });
    if (! result.curveSlots.empty())
    {
        juce::StringArray numbers;
        for (const int slot : result.curveSlots)
            numbers.add (juce::String (slot + 1));
        text += "\n" + fill (asCurve, language, { numbers.joinIntoString (", ") });
    }
    return text;
}

juce::String importTitle (Language language) { return textFor (importDialog, language); }
juce::String exportTitle (Language language) { return textFor (exportDialog, language); }

} // namespace vorlen::eqfiletexts
