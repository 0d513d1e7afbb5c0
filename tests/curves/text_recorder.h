/*
 * Paints nothing and keeps text instead. Each painter that begins on the device gets the one
 * embedded engine. That engine tracks the pen colour from state updates and appends each text item
 * to the owner's list. Every other drawing call is ignored, so only texts reach a test, which
 * searches them with find() and empties them with clear() between paintings.
 */
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QPainterPath>
#include <vector>

// A paint device that keeps every text drawn on it with its baseline point
// in the painter's coordinates at the time (twips for the chart), so that a
// test can check which label was printed where.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF at; // start of the baseline
        // The pen colour in effect when the text was drawn.
        QColor colour;
    };

    TextRecorder() : engine_(this) {}
    // The same engine serves every painter, so texts from successive paintings accumulate until
    // clear().
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Text>& texts() const { return texts_; }
    void clear() { texts_.clear(); }
    // The texts equal to `text`, in drawing order.
    std::vector<Text> find(const QString& text) const
    {
        std::vector<Text> found;
        for (const Text& t : texts_)
            if (t.text == text)
                found.push_back(t);
        return found;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // 1048576 pixels each way, so drawing far from the origin still falls inside the
            // device.
            return 1 << 20;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // 96 dpi sets how font point sizes become device pixels.
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // With every feature claimed, QPainter hands text items to this engine instead of breaking
        // them into paths.
        explicit Engine(TextRecorder* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            // Only pen changes are read, and the pen sets the colour of the text that follows.
            if (state.state() & DirtyPen)
                colour_ = state.pen().color();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            owner_->texts_.push_back({item.text(), p, colour_});
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        Type type() const override { return User; }

    private:
        TextRecorder* owner_;
        QColor colour_;
    };

    // Mutable because paintEngine() is const but must return a non-const engine.
    mutable Engine engine_;
    std::vector<Text> texts_;
};
