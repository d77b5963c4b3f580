#pragma once

/// A font of the GUI by name, in least form until the GUI's fonts come: every name draws with
/// the renderer's built-in font at the font's scale. Only "BIG_FONT" is known.
struct GuiFont {
    const char* name;
    /// The scale handed to Renderer_Z::DrawString.
    float scale;
};

/// The font of that name, or null.
const GuiFont* FindGuiFont(const char* name);
