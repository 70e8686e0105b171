#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace treplinor::pdf {

enum class Align { Left, Right, Center };
enum class Orientation { Portrait, Landscape };

struct TextStyle {
    double size = 10; // points
    bool bold = false;
    double grey = 0; // 0 black … 1 white
    Align align = Align::Left;
    double width = 0; // wrap width in points; 0 draws on one line
};

// What every page of a document shares.
struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    std::string watermark; // drawn across every page when not empty
    bool page_numbers = false; // "Pagina k / N" at the foot of every page
};

// An A4 document drawn page by page in points from the top-left corner. Text is always drawn as plain text (never
// markup) in the embedded DejaVu Sans, so Romanian letters and anything stored by users come out as written.
// Pages are recorded first and written at the end, so that each can carry the number of pages.
class PdfPage {
public:
    static constexpr double WIDTH = 595.28;
    static constexpr double HEIGHT = 841.89;
    static constexpr double MARGIN = 48;

    explicit PdfPage(std::string const& title, PageSetup setup = {});
    ~PdfPage();
    PdfPage(PdfPage const&) = delete;
    PdfPage& operator=(PdfPage const&) = delete;

    // The page's size in points, as oriented.
    double width() const;
    double height() const;

    // Draws the text with its top at y; `x` is the left edge, the right edge or the centre, as aligned.
    // Returns the height the text took.
    double text(double x, double y, std::string_view content, TextStyle const& style = {});
    // The height the text would take, without drawing it.
    double measure(std::string_view content, TextStyle const& style);
    void line(double x1, double y1, double x2, double y2, double width = 0.5, double grey = 0.6);
    void fill_rectangle(double x, double y, double width, double height, double grey);

    void new_page();
    int page_count() const;

    // Ends the document and returns its bytes; nothing may be drawn after.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

struct TableColumn {
    std::string label;
    double width = 0; // points
    Align align = Align::Left;
    bool wraps = false; // long text goes on more lines; otherwise one line
};

struct RowLook {
    bool bold = false;
    double fill = 1; // background grey; 1 leaves the row white
};

// A table whose header is drawn again at the top of every page it runs onto.
class PdfTable {
public:
    PdfTable(
        PdfPage& page, std::vector<TableColumn> columns, double y, double font_size = 8, double left = PdfPage::MARGIN);

    void row(std::vector<std::string> const& cells, RowLook const& look = {});
    // Moves to a new page (header included) unless `height` points are left on this one.
    void keep_room(double height);
    // Where the table ends so far.
    double y() const { return m_y; }

private:
    void header();
    double bottom() const;

    PdfPage& m_page;
    std::vector<TableColumn> m_columns;
    double m_y;
    double m_size;
    double m_left;
    double m_width = 0;
    double m_line_height = 0;
};

}
