// Factories of the descriptor kinds, one per kind the script parser can
// declare. Each returns a new descriptor owned by the caller: with the kind's
// defaults when `base` is null, otherwise a copy of `base`'s parameters
// (base is always a descriptor of the same kind, never its object).
#pragma once

class ResDesc;

// Kinds in r_file_kinds.* (data, texture, sound, stream), r_sprite.*
// (sprite, animation) and r_fontx.* (FreeType font).
ResDesc* MakeRResource(const ResDesc* base);
ResDesc* MakeRTexture(const ResDesc* base);
ResDesc* MakeREffect(const ResDesc* base);
ResDesc* MakeRStream(const ResDesc* base);
ResDesc* MakeRSprite(const ResDesc* base);
ResDesc* MakeRAnimation(const ResDesc* base);
ResDesc* MakeRFontX(const ResDesc* base);

// Kinds in r_font.*, r_particle.*, r_distort.*, r_string_table.*.
ResDesc* MakeRFont(const ResDesc* base);
ResDesc* MakeRParticle(const ResDesc* base);
ResDesc* MakeRDistort(const ResDesc* base);
ResDesc* MakeRStringTable(const ResDesc* base);
