/*
 * Lays text out by turning it into coloured runs, cutting those into words, blanks and forced
 * breaks, and filling lines with them at a given font size. Lines are built from x = 0 first;
 * alignment shifts them once every width and the total height are known. The word list does not
 * depend on the size, so best fit splits once and repeats only the line filling for each size it
 * tries.
 */
#include "platform/ui/text/ui_text_layout.h"

#include "platform/ui/text/ui_font.h"
#include "platform/ui/text/ui_rich_text.h"
#include "platform/ui/text/ui_utf8.h"

#include <algorithm>

namespace platform {

namespace {

/// Scripts written without spaces: a line may break before any of their characters.
bool breaksAnywhere(char32_t cp) {
	return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
		   (cp >= 0xFF00 && cp <= 0xFFEF);
}

struct Piece {
	std::string text;
	std::optional<Colour> colour;
};

/// A stretch that must stay on one line, possibly in several colours.
struct Word {
	// One piece per colour, so a tag in mid-word changes the colour without creating a place to
	// break.
	std::vector<Piece> pieces;
	bool space = false; // one blank (a break opportunity)
	bool newline = false; // a forced break
};

void addToWord(Word& word, char32_t cp, const std::optional<Colour>& colour) {
	if (word.pieces.empty() || word.pieces.back().colour != colour) {
		word.pieces.push_back({std::string(), colour});
	}
	appendUtf8(word.pieces.back().text, cp);
}

std::vector<Word> splitWords(const std::vector<RichTextRun>& runs) {
	std::vector<Word> words;
	Word current;
	const auto flush = [&] {
		// Does nothing when no word is open, so consecutive blanks or breaks never add empty
		// words.
		if (!current.pieces.empty()) {
			words.push_back(std::move(current));
			current = Word{};
		}
	};
	for (const RichTextRun& run : runs) {
		for (const char32_t cp : decodeUtf8(run.text)) {
			if (cp == U'\n') {
				flush();
				words.push_back(Word{{}, false, true});
			} else if (cp == U' ' || cp == U'\t') {
				flush();
				Word blank{{}, true, false};
				// A tab is stored as a single space and is measured and drawn as one. Each blank
				// is a word of its own, so several in a row keep their count.
				blank.pieces.push_back({" ", run.colour});
				words.push_back(std::move(blank));
			} else if (breaksAnywhere(cp)) {
				flush();
				addToWord(current, cp, run.colour);
				flush();
			} else {
				addToWord(current, cp, run.colour);
			}
		}
	}
	flush();
	return words;
}

// Collects the runs of the current line, with x offsets relative to that line's start, and moves
// them to the finished lines at each break. It holds the settings and the measurer by reference,
// so both must outlive it.
class LineBuilder {
public:
	LineBuilder(const TextLayoutSettings& s, int size, TextMeasurer& m) : m_s(s), m_size(size), m_measurer(m) {}

	float measure(std::string_view text) { return m_measurer.width(m_s.fontPath, m_size, text); }
	float wordWidth(const Word& word) {
		float w = 0.0f;
		for (const Piece& p : word.pieces) {
			w += measure(p.text);
		}
		return w;
	}

	void place(const Piece& piece, float width) {
		// Blanks wait until a word follows them on the same line. Those at the start or end of a
		// line are therefore dropped and add nothing to its width, which keeps centred and
		// right-aligned lines flush.
		if (!m_pendingBlank.empty() && !m_line.empty()) {
			for (const Piece& blank : m_pendingBlank) {
				const float bw = measure(blank.text);
				push(blank, bw);
			}
		}
		m_pendingBlank.clear();
		push(piece, width);
	}
	void push(const Piece& piece, float width) {
		if (!m_line.empty() && m_line.back().colour == piece.colour && m_line.back().line == m_lineIndex) {
			m_line.back().text += piece.text;
			m_line.back().width += width;
		} else {
			m_line.push_back({piece.text, piece.colour, Vec2(m_x, 0.0f), width, m_lineIndex});
		}
		m_x += width;
	}
	void blank(const Piece& piece) { m_pendingBlank.push_back(piece); }
	float pendingBlankWidth() {
		float w = 0.0f;
		for (const Piece& p : m_pendingBlank) {
			w += measure(p.text);
		}
		return w;
	}
	bool lineEmpty() const { return m_line.empty(); }
	float x() const { return m_x; }
	void breakLine() {
		// A line without runs is stored too, so two newlines in a row leave a blank line between
		// them.
		m_lines.push_back({std::move(m_line), m_x});
		m_line.clear();
		m_pendingBlank.clear();
		m_x = 0.0f;
		++m_lineIndex;
	}

	struct Line {
		std::vector<LaidOutRun> runs;
		float width = 0.0f;
	};
	std::vector<Line> finish() {
		// Closes the line still open, so even empty text counts as one line.
		breakLine();
		return std::move(m_lines);
	}

private:
	const TextLayoutSettings& m_s;
	int m_size;
	TextMeasurer& m_measurer;
	std::vector<LaidOutRun> m_line;
	std::vector<Piece> m_pendingBlank;
	std::vector<Line> m_lines;
	float m_x = 0.0f;
	int m_lineIndex = 0;
};

TextLayout layoutAtSize(const std::vector<Word>& words, const TextLayoutSettings& s, int size, TextMeasurer& measurer) {
	LineBuilder builder(s, size, measurer);
	const float maxWidth = s.extents.x;
	bool overflow = false;
	for (const Word& word : words) {
		if (word.newline) {
			builder.breakLine();
			continue;
		}
		if (word.space) {
			builder.blank(word.pieces.front());
			continue;
		}
		const float w = builder.wordWidth(word);
		// With 80 used, a blank of 5 and a word of 20, a width of 100 is exceeded by 5 and the
		// word moves down. An empty line is never broken here, as that would only put a blank line
		// above the word.
		if (s.wrap && !builder.lineEmpty() && builder.x() + builder.pendingBlankWidth() + w > maxWidth) {
			builder.breakLine();
		}
		if (s.wrap && builder.lineEmpty() && w > maxWidth) {
			// Too long for any line: break inside the word, one character at a time.
			for (const Piece& piece : word.pieces) {
				for (const char32_t cp : decodeUtf8(piece.text)) {
					Piece one{std::string(), piece.colour};
					appendUtf8(one.text, cp);
					const float cw = builder.measure(one.text);
					// A character wider than the whole line is still placed when the line is
					// empty, so it stands alone and overflows.
					if (!builder.lineEmpty() && builder.x() + cw > maxWidth) {
						builder.breakLine();
					}
					builder.place(one, cw);
				}
			}
			continue;
		}
		for (const Piece& piece : word.pieces) {
			builder.place(piece, builder.measure(piece.text));
		}
	}
	auto lines = builder.finish();

	TextLayout layout;
	layout.fontSize = size;
	layout.lineHeight = measurer.lineHeight(s.fontPath, size) * s.lineSpacing;
	layout.lineCount = static_cast<int>(lines.size());
	float widest = 0.0f;
	for (const auto& line : lines) {
		widest = std::max(widest, line.width);
	}
	layout.size = Vec2(widest, layout.lineHeight * static_cast<float>(layout.lineCount));
	// Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
	// row 1. Half the free space times the column or row then yields none, half or all of it.
	// Reordering the enumerators would break this.
	const int column = static_cast<int>(s.alignment) % 3;
	const int row = static_cast<int>(s.alignment) / 3;
	const float top = (s.extents.y - layout.size.y) * 0.5f * static_cast<float>(row);
	for (std::size_t i = 0; i < lines.size(); ++i) {
		const float left = (s.extents.x - lines[i].width) * 0.5f * static_cast<float>(column);
		for (LaidOutRun& run : lines[i].runs) {
			// Until now the offset held only x within the line; the line's index supplies y.
			run.offset = Vec2(left + run.offset.x, top + layout.lineHeight * static_cast<float>(i));
			layout.runs.push_back(std::move(run));
		}
	}
	// Half a unit of slack keeps rounding in the measurer from refusing an exact fit.
	overflow = widest > s.extents.x + 0.5f || layout.size.y > s.extents.y + 0.5f;
	layout.fits = !overflow;
	return layout;
}

} // namespace

TextLayout layoutText(std::string_view text, const TextLayoutSettings& settings, TextMeasurer& measurer) {
	TextLayoutSettings s = settings;
	if (s.fontPath.empty()) {
		s.fontPath = defaultFontPath();
	}
	const auto runs = s.richText ? parseRichText(text) : plainTextRuns(text);
	const auto words = splitWords(runs);
	if (!s.bestFit) {
		return layoutAtSize(words, s, std::max(1, s.fontSize), measurer);
	}
	// Largest size that fits, by bisection (a larger size never fits where a smaller one does not).
	int lo = std::max(1, std::min(s.minSize, s.maxSize));
	int hi = std::max(lo, s.maxSize);
	TextLayout best = layoutAtSize(words, s, lo, measurer);
	// Even the smallest size overflows, so it is returned with `fits` false.
	if (!best.fits) {
		return best;
	}
	while (lo < hi) {
		// Rounds up so that the range shrinks every time: for 10 and 11 it tries 11. Rounding down
		// would try 10, leave lo unchanged on a fit and loop forever.
		const int mid = lo + (hi - lo + 1) / 2;
		TextLayout attempt = layoutAtSize(words, s, mid, measurer);
		if (attempt.fits) {
			lo = mid;
			best = std::move(attempt);
		} else {
			hi = mid - 1;
		}
	}
	return best;
}

} // namespace platform
