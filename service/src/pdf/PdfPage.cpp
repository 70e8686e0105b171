/*
 * Builds a PDF in memory with cairo and Pango: PdfPage draws each page onto its own recording
 * surface, and finish() replays them in order onto a PDF surface that streams its bytes into a
 * string. Because the page count is only known at that point, finish() also adds the watermark and
 * the "Pagina k / N" footer. One Pango context is shared by all drawing, and it follows the
 * current page's cairo context. PdfTable lays rows out on a PdfPage, measuring each row before
 * drawing it. It moves to a new page, header included, whenever a row would cross the bottom
 * margin.
 */
#include "pdf/PdfPage.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace treplinor::pdf {

namespace {

constexpr char const* FONT_FAMILY = "DejaVu Sans";

// Cairo's write callback for the PDF stream: the closure is the State's byte string, every chunk
// is appended to it, and reporting success lets cairo go on writing.
cairo_status_t append_bytes(void* closure, unsigned char const* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<char const*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A layout of plain text: markup characters in stored names are letters like any other.
PangoLayout* plain_layout(PangoContext* context, std::string_view content, TextStyle const& style)
{
    // The caller owns the returned layout and must g_object_unref it; the layout keeps its own
    // copy of the font description, so freeing that here is allowed.
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, FONT_FAMILY);
    // Absolute size in Pango units: the point size times PANGO_SCALE, and cairo's user units here
    // are points, so size 10 gives 10-point text.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // A width of 0 keeps the text on a single line; otherwise it breaks at words, and splits a
    // word longer than the width between characters.
    if (style.width > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // pango_layout_set_text rather than markup, so characters such as '<' or '&' in names are
    // drawn instead of being parsed.
    pango_layout_set_text(layout, content.data(), static_cast<int>(content.size()));
    return layout;
}

}

// Owns every cairo and Pango object of the document and frees them in its destructor, including
// after an exception thrown partway through.
struct PdfPage::State {
    std::string bytes;
    PageSetup setup;
    double width = WIDTH;
    double height = HEIGHT;
    cairo_surface_t* surface = nullptr;
    std::vector<cairo_surface_t*> pages; // recorded, written by finish()
    cairo_t* cr = nullptr; // draws on the last recorded page
    // One text context for every page: making one per text is most of the cost of a long table.
    PangoContext* text_context = nullptr;
    bool finished = false;

    // Ends drawing on the previous page (its recording stays in `pages`), then records a new page
    // at the oriented size and points `cr` at it.
    void start_page()
    {
        if (cr)
            cairo_destroy(cr);
        cr = nullptr;
        cairo_rectangle_t const extents { 0, 0, width, height };
        pages.push_back(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
        cr = cairo_create(pages.back());
        // The new recording surface is already in `pages`, so the destructor still frees it if
        // this throws.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("Documentul PDF nu a putut fi început.");
        // The shared text context is made from the first page's cairo context and then updated for
        // each later one, so layouts keep matching the surface they are drawn on.
        if (!text_context)
            text_context = pango_cairo_create_context(cr);
        else
            pango_cairo_update_context(cr, text_context);
    }

    ~State()
    {
        if (text_context)
            g_object_unref(text_context);
        if (cr)
            cairo_destroy(cr);
        for (auto* page : pages)
            cairo_surface_destroy(page);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// In landscape, width and height swap, giving a page 841.89 wide and 595.28 high.
// `&m_state->bytes` stays valid for the stream because State lives on the heap behind the
// unique_ptr.
PdfPage::PdfPage(std::string const& title, PageSetup setup)
    : m_state(std::make_unique<State>())
{
    m_state->setup = std::move(setup);
    if (m_state->setup.orientation == Orientation::Landscape)
        std::swap(m_state->width, m_state->height);
    m_state->surface
        = cairo_pdf_surface_create_for_stream(append_bytes, &m_state->bytes, m_state->width, m_state->height);
    cairo_pdf_surface_set_metadata(m_state->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(m_state->surface, CAIRO_PDF_METADATA_CREATOR, "Treplinor");
    // The first page is started here, so drawing can begin right after construction.
    m_state->start_page();
}

PdfPage::~PdfPage() = default;

double PdfPage::width() const { return m_state->width; }

double PdfPage::height() const { return m_state->height; }

// Measures the layout first so the alignment can be applied. For Right, x is the right edge, so
// left = x − width. For Center, a 100-point-wide text at x 300 starts at 250. The returned height
// grows with the number of wrapped lines.
double PdfPage::text(double x, double y, std::string_view content, TextStyle const& style)
{
    auto* cr = m_state->cr;
    PangoLayout* layout = plain_layout(m_state->text_context, content, style);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    double left = x;
    if (style.align == Align::Right)
        left = x - width;
    else if (style.align == Align::Center)
        left = x - width / 2.0;
    // One grey level for all three channels: 0 is black and 1 white.
    cairo_set_source_rgb(cr, style.grey, style.grey, style.grey);
    cairo_move_to(cr, left, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return height;
}

// Builds the same layout that text() would draw, so a measured height equals the drawn one.
double PdfPage::measure(std::string_view content, TextStyle const& style)
{
    PangoLayout* layout = plain_layout(m_state->text_context, content, style);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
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

// Drawing after this goes to the new page; earlier pages stay recorded unchanged.
void PdfPage::new_page() { m_state->start_page(); }

// Counts every recorded page, the one being drawn included.
int PdfPage::page_count() const { return static_cast<int>(m_state->pages.size()); }

// May run once; the flag makes a second call throw. The drawing context is destroyed first, so
// nothing more is drawn onto the recordings. Each recorded page is then painted at the origin,
// overlaid, and emitted with cairo_show_page.
std::string PdfPage::finish()
{
    auto& state = *m_state;
    if (state.finished)
        throw std::logic_error("PdfPage::finish called twice");
    state.finished = true;
    cairo_destroy(state.cr);
    state.cr = nullptr;

    cairo_t* cr = cairo_create(state.surface);
    PangoContext* context = pango_cairo_create_context(cr);
    auto const count = state.pages.size();
    for (std::size_t i = 0; i < count; ++i) {
        cairo_set_source_surface(cr, state.pages[i], 0, 0);
        cairo_paint(cr);
        if (!state.setup.watermark.empty()) {
            // Across the page's diagonal, light enough to read the figures through it.
            PangoLayout* layout = plain_layout(
                context, state.setup.watermark, { .size = std::min(state.width, state.height) / 8, .bold = true });
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            cairo_save(cr);
            // Rotates about the page centre by the angle of its diagonal, so the text runs from
            // the lower left to the upper right. In portrait that is atan2(841.89, 595.28) ≈
            // 54.7°. Starting at minus half the layout's size centres it on the page.
            cairo_translate(cr, state.width / 2, state.height / 2);
            cairo_rotate(cr, -std::atan2(state.height, state.width));
            cairo_set_source_rgba(cr, 0.75, 0.1, 0.1, 0.18);
            cairo_move_to(cr, -width / 2.0, -height / 2.0);
            // The layout must be updated after the transform has changed, so Pango lays it out for
            // the rotated context it is shown in.
            pango_cairo_update_layout(cr, layout);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
            g_object_unref(layout);
        }
        if (state.setup.page_numbers) {
            // For i 0 of 3 pages this gives "Pagina 1 / 3". It is right-aligned at the right
            // margin, with its bottom half a margin above the page's foot.
            auto const label = "Pagina " + std::to_string(i + 1) + " / " + std::to_string(count);
            PangoLayout* layout = plain_layout(context, label, { .size = 7.5 });
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
            cairo_move_to(cr, state.width - MARGIN - width, state.height - MARGIN / 2 - height);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_show_page(cr);
    }
    g_object_unref(context);
    cairo_destroy(cr);
    // Finishing the surface flushes all remaining output through append_bytes, so the status
    // checked next also covers failures while writing.
    cairo_surface_finish(state.surface);
    auto const status = cairo_surface_status(state.surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Documentul PDF nu a putut fi scris.");
    // Moves the bytes out; the State is left with no usable output, which is why finish() refuses
    // a second call.
    return std::move(state.bytes);
}

// The table's width is the sum of the column widths. A single-line row's height comes from
// measuring "Ăg", whose accent and descender span the tallest and lowest letters. The header is
// drawn immediately at `y`.
PdfTable::PdfTable(PdfPage& page, std::vector<TableColumn> columns, double y, double font_size, double left)
    : m_page(page)
    , m_columns(std::move(columns))
    , m_y(y)
    , m_size(font_size)
    , m_left(left)
{
    for (auto const& column : m_columns)
        m_width += column.width;
    m_line_height = m_page.measure("Ăg", { .size = m_size });
    header();
}

// The lowest y a row may reach, e.g. 841.89 − 48 = 793.89 on a portrait page.
double PdfTable::bottom() const { return m_page.height() - PdfPage::MARGIN; }

// The header band's height is the tallest wrapped label plus padding above and below. The labels
// are anchored by alignment, as in row(), and a darker rule closes the header.
void PdfTable::header()
{
    constexpr double PAD = 2;
    TextStyle style { .size = m_size, .bold = true };
    double height = 0;
    for (auto const& column : m_columns) {
        style.width = column.width - 2 * PAD;
        height = std::max(height, m_page.measure(column.label, style));
    }
    height += 2 * PAD;
    m_page.fill_rectangle(m_left, m_y, m_width, height, 0.9);
    double x = m_left;
    for (auto const& column : m_columns) {
        style.width = column.width - 2 * PAD;
        style.align = column.align;
        double anchor = x + PAD;
        if (column.align == Align::Right)
            anchor = x + column.width - PAD;
        else if (column.align == Align::Center)
            anchor = x + column.width / 2;
        m_page.text(anchor, m_y + PAD, column.label, style);
        x += column.width;
    }
    m_y += height;
    m_page.line(m_left, m_y, m_left + m_width, m_y, 0.6, 0.3);
}

// Example: with m_y 780 and a 20-point row, 800 exceeds 793.89, so the table continues at the top
// margin of a new page below a fresh header.
void PdfTable::keep_room(double height)
{
    if (m_y + height <= bottom())
        return;
    m_page.new_page();
    m_y = PdfPage::MARGIN;
    header();
}

// A row is as tall as one line, or as its tallest wrapping cell. Non-wrapping cells count as one
// line. Cells beyond the columns are ignored, and missing or empty cells stay blank.
void PdfTable::row(std::vector<std::string> const& cells, RowLook const& look)
{
    constexpr double PAD = 2;
    double height = m_line_height;
    for (std::size_t i = 0; i < m_columns.size() && i < cells.size(); ++i)
        if (m_columns[i].wraps)
            height = std::max(height,
                m_page.measure(cells[i], { .size = m_size, .bold = look.bold, .width = m_columns[i].width - 2 * PAD }));
    height += 2 * PAD;
    // Room is ensured before anything is drawn, so a row never splits across two pages.
    keep_room(height);
    if (look.fill < 1)
        m_page.fill_rectangle(m_left, m_y, m_width, height, look.fill);
    double x = m_left;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        auto const& column = m_columns[i];
        if (i < cells.size() && !cells[i].empty()) {
            TextStyle style { .size = m_size, .bold = look.bold, .align = column.align };
            double anchor = x + PAD;
            if (column.wraps)
                style.width = column.width - 2 * PAD;
            if (column.align == Align::Right)
                anchor = x + column.width - PAD;
            else if (column.align == Align::Center)
                anchor = x + column.width / 2;
            m_page.text(anchor, m_y + PAD, cells[i], style);
        }
        x += column.width;
    }
    m_y += height;
    m_page.line(m_left, m_y, m_left + m_width, m_y, 0.3, 0.75);
}

}
