#pragma once

// A smooth curve through a handful of points that never overshoots them: a
// piecewise cubic whose slopes are chosen so that the curve rises where the
// points rise, falls where they fall and stays flat between two equal points
// (monotone cubic interpolation). The grey ramps are drawn from it, so a ramp
// passes through every listed level without a bump between them.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace gen {

struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
};

class SmoothCurve {
public:
    // The points must be ordered by x, with no two at the same x.
    explicit SmoothCurve(std::span<const CurvePoint> points)
        : m_points(points.begin(), points.end())
        , m_slopes(points.size(), 0.0)
    {
        std::size_t count = m_points.size();
        if (count < 2)
            return;
        std::vector<double> secants(count - 1);
        for (std::size_t i = 0; i + 1 < count; ++i)
            secants[i] = (m_points[i + 1].y - m_points[i].y) / (m_points[i + 1].x - m_points[i].x);
        m_slopes.front() = secants.front();
        m_slopes.back() = secants.back();
        for (std::size_t i = 1; i + 1 < count; ++i) {
            double before = secants[i - 1];
            double after = secants[i];
            if (before * after <= 0.0)
                continue;
            double width_before = m_points[i].x - m_points[i - 1].x;
            double width_after = m_points[i + 1].x - m_points[i].x;
            double weight_before = 2.0 * width_after + width_before;
            double weight_after = width_after + 2.0 * width_before;
            m_slopes[i] = (weight_before + weight_after) / (weight_before / before + weight_after / after);
        }
    }

    double at(double x) const
    {
        if (x <= m_points.front().x)
            return m_points.front().y;
        if (x >= m_points.back().x)
            return m_points.back().y;
        std::size_t i = 0;
        while (x > m_points[i + 1].x)
            ++i;
        const CurvePoint& left = m_points[i];
        const CurvePoint& right = m_points[i + 1];
        // Between two equal points the curve is exactly flat, so that a plain
        // stretch of a ramp comes out as one plain colour.
        if (left.y == right.y)
            return left.y;
        double width = right.x - left.x;
        double t = (x - left.x) / width;
        double t2 = t * t;
        double t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * left.y + (t3 - 2 * t2 + t) * width * m_slopes[i]
            + (-2 * t3 + 3 * t2) * right.y + (t3 - t2) * width * m_slopes[i + 1];
    }

private:
    std::vector<CurvePoint> m_points;
    std::vector<double> m_slopes;
};

}
