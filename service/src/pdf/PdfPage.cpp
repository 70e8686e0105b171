#include "pdf/PdfPage.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <stdexcept>

namespace treplinor::pdf {

namespace {

constexpr char const* FONT_FAMILY = "DejaVu Sans";

cairo_status_t append_bytes(void* closure, unsigned char const* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<char const*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}

struct PdfPage::State {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool finished = false;
};

PdfPage::PdfPage(std::string const& title)
    : m_state(std::make_unique<State>())
{
    m_state->surface = cairo_pdf_surface_create_for_stream(append_bytes, &m_state->bytes, WIDTH, HEIGHT);
    cairo_pdf_surface_set_metadata(m_state->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(m_state->surface, CAIRO_PDF_METADATA_CREATOR, "Treplinor");
    m_state->cr = cairo_create(m_state->surface);
    if (cairo_status(m_state->cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Documentul PDF nu a putut fi început.");
}

PdfPage::~PdfPage()
{
    if (m_state->cr)
        cairo_destroy(m_state->cr);
    if (m_state->surface)
        cairo_surface_destroy(m_state->surface);
}

double PdfPage::text(double x, double y, std::string_view content, TextStyle const& style)
{
    auto* cr = m_state->cr;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, FONT_FAMILY);
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (style.width > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Plain text: markup characters in stored names are letters like any other.
    pango_layout_set_text(layout, content.data(), static_cast<int>(content.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    double left = x;
    if (style.align == Align::Right)
        left = x - width;
    else if (style.align == Align::Center)
        left = x - width / 2.0;
    cairo_set_source_rgb(cr, style.grey, style.grey, style.grey);
    cairo_move_to(cr, left, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return height;
}

void PdfPage::line(double x1, double y1, double x2, double y2, double width, double grey)
{
    auto* cr = m_state->cr;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void PdfPage::fill_rectangle(double x, double y, double width, double height, double grey)
{
    auto* cr = m_state->cr;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

std::string PdfPage::finish()
{
    if (m_state->finished)
        throw std::logic_error("PdfPage::finish called twice");
    m_state->finished = true;
    cairo_show_page(m_state->cr);
    cairo_destroy(m_state->cr);
    m_state->cr = nullptr;
    cairo_surface_finish(m_state->surface);
    auto const status = cairo_surface_status(m_state->surface);
    cairo_surface_destroy(m_state->surface);
    m_state->surface = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Documentul PDF nu a putut fi scris.");
    return std::move(m_state->bytes);
}

}
