#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

class RBPrefModelGeneric;

// Base of every settings pane and per-clock tab: the view shows and edits one settings model and
// keeps no stored state of its own. Subclasses bind their controls in attachModelToView() and drop
// those bindings in removeCustomControl().
class RBPrefViewGeneric : public QXViewLight {
    Q_OBJECT
public:
    explicit RBPrefViewGeneric(QWidget* parent = nullptr);
    ~RBPrefViewGeneric() override;

    // Stores the model; a non-null model is bound at once through attachModelToView().
    void setModel(QObject* model);
    QObject* model() const { return m_model; }
    template <class T> T* modelAs() const { return qobject_cast<T*>(m_model.data()); }

    virtual void attachModelToView() { }
    virtual void removeCustomControl() { }
    // Escape: the pane takes the focus, which ends any text editing in it.
    virtual void cancelOperation();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QObject> m_model;
};
