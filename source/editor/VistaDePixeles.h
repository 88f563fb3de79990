#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace fervox
{
// Another handle on an image's pixels, with its own contexts and its own listeners,
// so that two threads can draw on disjoint parts of one image at once: the framework
// tells an image's listeners of every context and writable bitmap made on it, through
// a list that two threads must not walk at the same time. The handle keeps the image
// alive; drawing through it draws on the image, pixel for pixel as drawing on the
// image itself would.
class VistaDePixeles : public juce::ImagePixelData
{
public:
    // `imagen` must be one of the framework's software images, as the handle draws with
    // the framework's software renderer.
    explicit VistaDePixeles (const juce::Image& imagen)
        : ImagePixelData (imagen.getFormat(), imagen.getWidth(), imagen.getHeight())
        , duena (imagen)
    {
        jassert (imagen.getPixelData()->createType()->getTypeID() == juce::SoftwareImageType().getTypeID());
        const juce::Image::BitmapData datos (duena, juce::Image::BitmapData::readOnly);
        pixeles = datos.data;
        lineStride = datos.lineStride;
        pixelStride = datos.pixelStride;
    }

    static juce::Image de (const juce::Image& imagen) { return juce::Image (*new VistaDePixeles (imagen)); }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode modo) override
    {
        const auto desplazamiento = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = pixeles + desplazamiento;
        bitmap.size = (size_t) height * (size_t) lineStride - desplazamiento;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
        if (modo != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    ImagePixelData::Ptr clone() override { return duena.createCopy().getPixelData(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    juce::Image duena;
    juce::uint8* pixeles = nullptr;
    int lineStride = 0, pixelStride = 0;
};
} // namespace fervox
