import fontkit from '@pdf-lib/fontkit';

type Font = ReturnType<typeof fontkit.create>;
type Glyph = ReturnType<Font['glyphForCodePoint']>;

/**
 * Fontkit whose text layout is a plain character-to-glyph map. Full shaping (contextual alternates, ligatures)
 * costs milliseconds per string with these fonts and changes nothing a payment list prints; the PDF writer
 * never applied kerning to widths anyway.
 */
export const quickFontkit = {
  create(data: Uint8Array, postscriptName?: string): Font {
    const font = fontkit.create(data, postscriptName);
    const glyphs = new Map<number, Glyph>();
    const glyphOf = (codePoint: number): Glyph => {
      let glyph = glyphs.get(codePoint);
      if (!glyph) {
        glyph = font.glyphForCodePoint(codePoint);
        glyphs.set(codePoint, glyph);
      }
      return glyph;
    };
    font.layout = ((text: string) => {
      const run: Glyph[] = [];
      for (const char of text) run.push(glyphOf(char.codePointAt(0) ?? 0));
      return { glyphs: run, positions: [] };
    }) as unknown as Font['layout'];
    return font;
  },
};
