#pragma once

#include "EditorTexts.h"

// The texts of the file browser the editor shows where the desktop has no dialog of its own.

namespace vorlen::filedialogtexts
{

inline constexpr TextPair open { "Open", "Abrir" };
inline constexpr TextPair save { "Save", "Guardar" };
inline constexpr TextPair cancel { "Cancel", "Cancelar" };
inline constexpr TextPair replace { "Replace", "Reemplazar" };
inline constexpr TextPair fileLabel { "File:", "Archivo:" };
// Followed by the file's name, then the question mark.
inline constexpr TextPair replaceQuestion { "Replace the file ", "¿Reemplazar el archivo " };
inline constexpr TextPair replaceQuestionEnd { "?", "?" };

} // namespace vorlen::filedialogtexts
