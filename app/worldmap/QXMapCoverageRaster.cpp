#include "app/worldmap/QXMapCoverageRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Everything is at or right of column 0 and below row 0 here: truncation rounds down, and the
// library's floor and ceil are calls on processors without a rounding instruction.
int roundedDown(float value)
{
    return int(value);
}

int roundedUp(float value)
{
    const int down = int(value);
    return float(down) < value ? down + 1 : down;
}

// Rows accumulated at once: a band's sums stay in the cache while its edges are added and read.
constexpr int kBandRows = 16;

// Whether no edge changed the running sum over sixteen pixels, and the same pixel written over
// them: the inside of the land and the sea, most of each row.
bool noChangeIn16(const float* sums)
{
#if defined(__SSE2__)
    const auto* in = reinterpret_cast<const __m128i*>(sums);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(in), _mm_loadu_si128(in + 1)),
        _mm_or_si128(_mm_loadu_si128(in + 2), _mm_loadu_si128(in + 3)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xffff;
#else
    std::uint64_t bits[8];
    std::memcpy(bits, sums, sizeof bits);
    return (bits[0] | bits[1] | bits[2] | bits[3] | bits[4] | bits[5] | bits[6] | bits[7]) == 0;
#endif
}

void repeat16(QRgb* out, QRgb pixel)
{
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(pixel));
    auto* to = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(to, four);
    _mm_storeu_si128(to + 1, four);
    _mm_storeu_si128(to + 2, four);
    _mm_storeu_si128(to + 3, four);
#else
    std::fill(out, out + 16, pixel);
#endif
}

// Writes a row's pixels from its sums, and clears the sums for the next band.
void resolveRow(float* row, int width, const QRgb (&shades)[256], QRgb* out)
{
    float sum = 0;
    QRgb pixel = shades[0];
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        if (noChangeIn16(row + x)) {
            repeat16(out + x, pixel);
            continue;
        }
        for (int i = x; i < x + 16; ++i) {
            if (row[i] == 0) {
                out[i] = pixel;
                continue;
            }
            sum += row[i];
            row[i] = 0;
            pixel = shades[int(std::min(std::fabs(sum), 1.f) * 255.f + 0.5f)];
            out[i] = pixel;
        }
    }
    for (; x < width; ++x) {
        sum += row[x];
        row[x] = 0;
        out[x] = shades[int(std::min(std::fabs(sum), 1.f) * 255.f + 0.5f)];
    }
}

} // namespace

// Adds the part of an edge between rows top and bottom to the band's sums: each pixel gets the
// change of covered area the edge makes there, so that a running sum along the row gives the
// pixel's coverage.
void QXMapCoverageRaster::accumulate(const Edge& edge, float top, float bottom, float* band, int stride)
{
    const float ys = std::max(edge.y0, top);
    const float ye = std::min(edge.y1, bottom);
    if (ys >= ye)
        return;
    float x = edge.x0 + (ys - edge.y0) * edge.dxdy;
    const int firstRow = int(ys);
    const int endRow = roundedUp(ye);
    for (int y = firstRow; y < endRow; ++y) {
        float* row = band + size_t(y - int(top)) * stride;
        const float dy = std::min(float(y + 1), ye) - std::max(float(y), ys);
        const float next = x + edge.dxdy * dy;
        const float d = dy * edge.winding;
        const float left = std::min(x, next);
        const float right = std::max(x, next);
        const int leftIndex = roundedDown(left);
        const float leftFloor = float(leftIndex);
        const int rightIndex = roundedUp(right);
        const float rightCeil = float(rightIndex);
        if (rightIndex <= leftIndex + 1) {
            // Within one pixel: its share is the part of the pixel right of the edge's middle.
            const float middle = 0.5f * (x + next) - leftFloor;
            row[leftIndex] += d - d * middle;
            row[leftIndex + 1] += d * middle;
        } else {
            // Across several pixels: a triangle in the first and the last, even steps between.
            const float slope = 1 / (right - left);
            const float leftFraction = left - leftFloor;
            const float firstArea = 0.5f * slope * (1 - leftFraction) * (1 - leftFraction);
            const float rightFraction = right - rightCeil + 1;
            const float lastArea = 0.5f * slope * rightFraction * rightFraction;
            row[leftIndex] += d * firstArea;
            if (rightIndex == leftIndex + 2) {
                row[leftIndex + 1] += d * (1 - firstArea - lastArea);
            } else {
                const float secondArea = slope * (1.5f - leftFraction);
                row[leftIndex + 1] += d * (secondArea - firstArea);
                for (int i = leftIndex + 2; i < rightIndex - 1; ++i)
                    row[i] += d * slope;
                const float beforeLast = secondArea + float(rightIndex - leftIndex - 3) * slope;
                row[rightIndex - 1] += d * (1 - beforeLast - lastArea);
            }
            row[rightIndex] += d * lastArea;
        }
        x = next;
    }
}

void QXMapCoverageRaster::setPolygons(const QList<QPolygonF>& polygons, bool sameWinding)
{
    m_segments.clear();
    for (const QPolygonF& polygon : polygons) {
        if (polygon.size() < 2)
            continue;
        const float sign = sameWinding && signedArea(polygon) < 0 ? -1.f : 1.f;
        // The outline closes itself even when its last point does not repeat its first.
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            QPointF top = polygon[i];
            QPointF bottom = polygon[i + 1 < polygon.size() ? i + 1 : 0];
            if (top.y() == bottom.y() || !std::isfinite(top.x() + top.y() + bottom.x() + bottom.y()))
                continue;
            float winding = sign;
            if (top.y() < bottom.y()) {
                std::swap(top, bottom);
                winding = -winding;
            }
            m_segments.push_back({ top, bottom, winding });
        }
    }
    // Filled from the top row down at any scale: sorted once, from north to south.
    std::sort(m_segments.begin(), m_segments.end(),
        [](const Segment& a, const Segment& b) { return a.top.y() > b.top.y(); });
}

void QXMapCoverageRaster::fill(
    double pixelsPerUnit, const QRgb (&shades)[256], QRgb* pixels, const QSize& size, qsizetype bytesPerLine)
{
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0)
        return;

    m_edges.clear();
    for (const Segment& segment : m_segments) {
        const float y0 = float(height - segment.top.y() * pixelsPerUnit);
        const float y1 = float(height - segment.bottom.y() * pixelsPerUnit);
        if (y1 <= 0 || y0 >= float(height) || !(y0 < y1))
            continue;
        // Columns outside the image are clamped to its sides: what lies left of the image still
        // covers it from its left edge on.
        const float x0 = float(std::clamp(segment.top.x() * pixelsPerUnit, 0.0, double(width)));
        const float x1 = float(std::clamp(segment.bottom.x() * pixelsPerUnit, 0.0, double(width)));
        m_edges.push_back({ x0, y0, y1, (x1 - x0) / (y1 - y0), segment.winding });
    }

    // Two spare columns take what edges on the image's right side leave past its last pixel.
    const int stride = width + 2;
    m_band.assign(size_t(stride) * kBandRows, 0.f);
    m_active.clear();
    size_t next = 0;
    for (int top = 0; top < height; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, height);
        while (next < m_edges.size() && m_edges[next].y0 < float(bottom))
            m_active.push_back(&m_edges[next++]);
        std::erase_if(m_active, [top](const Edge* edge) { return edge->y1 <= float(top); });
        for (const Edge* edge : m_active)
            accumulate(*edge, float(top), float(bottom), m_band.data(), stride);
        for (int y = top; y < bottom; ++y) {
            float* row = m_band.data() + size_t(y - top) * stride;
            resolveRow(row, width, shades,
                reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(pixels) + y * bytesPerLine));
            row[width] = row[width + 1] = 0;
        }
    }
}

double QXMapCoverageRaster::signedArea(const QPolygonF& polygon)
{
    double sum = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[i + 1 < polygon.size() ? i + 1 : 0];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}
