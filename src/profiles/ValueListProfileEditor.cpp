/*
 * Adapts a TValueListEditor to the ProfileEditor interface, so the Qt-free loader can drive it
 * through byte strings. Each override converts its byte-string arguments with Q, forwards them to
 * the wrapped editor, and turns returned QStrings back into bytes with BytesFromQString. The
 * adapter holds a non-owning pointer, so the editor must outlive it. The two free functions at the
 * end wrap the three editors in adapters for a single call and pass them in the order video,
 * audio, advanced.
 */
#include "profiles/ValueListProfileEditor.h"

#include "common/LocalBytes.h"
#include "profiles/TValueListEditor.h"

namespace {

// The profile's texts are bytes; a caption in another encoding than UTF-8 must come back
// from the row as the same bytes, or it would match no caption and be saved changed.
QString Q(const std::string& text)
{
    return QStringFromBytes(text);
}

TValueListEditor::EditStyle ToWidgetStyle(ProfileEditor::EditStyle style)
{
    // Only PickList maps to the widget's PickList; every other style becomes Simple.
    return style == ProfileEditor::EditStyle::PickList ? TValueListEditor::EditStyle::PickList
                                                       : TValueListEditor::EditStyle::Simple;
}

}  // namespace

int ValueListProfileEditor::RowCount() const
{
    return editor_->RowCount();
}

void ValueListProfileEditor::DeleteRow(int row)
{
    editor_->DeleteRow(row);
}

void ValueListProfileEditor::AppendRow(const std::string& key, const std::string& value)
{
    editor_->AppendRow(Q(key), Q(value));
}

std::string ValueListProfileEditor::Value(const std::string& key) const
{
    // The key and the result both pass through the byte conversion, so a caption read from the
    // profile finds its row and comes back as the same bytes.
    return BytesFromQString(editor_->Value(Q(key)));
}

void ValueListProfileEditor::SetValue(const std::string& key, const std::string& value)
{
    editor_->SetValue(Q(key), Q(value));
}

void ValueListProfileEditor::SetReadOnly(const std::string& key, bool readOnly)
{
    editor_->SetReadOnly(Q(key), readOnly);
}

void ValueListProfileEditor::SetEditStyle(const std::string& key, EditStyle style)
{
    editor_->SetEditStyle(Q(key), ToWidgetStyle(style));
}

void ValueListProfileEditor::SetPickList(const std::string& key, const std::vector<std::string>& items)
{
    QStringList list;
    // Items are converted one by one in order, so a position in the widget's list matches the same
    // position in `items`.
    for (const std::string& item : items)
        list << Q(item);
    editor_->SetPickList(Q(key), list);
}

std::vector<std::string> ValueListProfileEditor::PickList(const std::string& key) const
{
    std::vector<std::string> items;
    for (const QString& item : editor_->PickList(Q(key)))
        items.push_back(BytesFromQString(item));
    return items;
}

void ValueListProfileEditor::SetHeight(int pixels)
{
    // A fixed height stops the widget from growing or shrinking with its rows.
    editor_->setFixedHeight(pixels);
}

bool LoadProfileIntoEditors(const QString& path, TValueListEditor* video, TValueListEditor* audio,
                            TValueListEditor* advanced, QString* outputExt)
{
    // The adapters live only for this call and own nothing.
    ValueListProfileEditor v(video), a(audio), adv(advanced);
    OutputExtSink sink;
    // Without `outputExt` the sink stays default-constructed. With it, the lambda writes through
    // the caller's pointer.
    if (outputExt)
        sink = [outputExt](const std::string& ext) { *outputExt = Q(ext); };
    // This list order decides which adapter the loader treats as the first, second and third
    // editor.
    return LoadProfileInto(BytesFromQString(path), {&v, &a, &adv}, sink);
}

std::string BuildProfileOptionsFromEditors(const QString& path, TValueListEditor* video, TValueListEditor* audio,
                                           TValueListEditor* advanced)
{
    ValueListProfileEditor v(video), a(audio), adv(advanced);
    return BuildProfileOptions(BytesFromQString(path), {&v, &a, &adv});
}
