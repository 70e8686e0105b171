#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace treplinor::pdf {

enum class Align { Left, Right, Center };

struct TextStyle {
    double size = 10; // points
    bool bold = false;
    double grey = 0; // 0 black … 1 white
    Align align = Align::Left;
    double width = 0; // wrap width in points; 0 draws on one line
};

// One A4 page drawn in points from the top-left corner. Text is always drawn as plain text (never markup) in the
// embedded DejaVu Sans, so Romanian letters and anything stored by users come out as written.
class PdfPage {
public:
    static constexpr double WIDTH = 595.28;
    static constexpr double HEIGHT = 841.89;
    static constexpr double MARGIN = 48;

    explicit PdfPage(std::string const& title);
    ~PdfPage();
    PdfPage(PdfPage const&) = delete;
    PdfPage& operator=(PdfPage const&) = delete;

    // Draws the text with its top at y; `x` is the left edge, the right edge or the centre, as aligned.
    // Returns the height the text took.
    double text(double x, double y, std::string_view content, TextStyle const& style = {});
    void line(double x1, double y1, double x2, double y2, double width = 0.5, double grey = 0.6);
    void fill_rectangle(double x, double y, double width, double height, double grey);

    // Ends the page and returns the document's bytes; nothing may be drawn after.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}
