/*
 * Walks a table of control and model properties to bind or unbind each pair; unbinding needs only
 * the control and its property name, not the model.
 */
#include "app/preferences/RBPrefBindings.h"

#include "platform/core/QXBinding.h"

#include <QString>

void rbPrefBindAll(const QList<RBPrefBinding>& bindings, QObject* model)
{
    for (const RBPrefBinding& binding : bindings)
        qxbindToObjectWithKeyPath(binding.control, QString::fromLatin1(binding.name), model,
            QString::fromLatin1(binding.modelProperty));
}

void rbPrefUnbindAll(const QList<RBPrefBinding>& bindings)
{
    for (const RBPrefBinding& binding : bindings)
        qxunbindToObjectWithKeyPath(binding.control, QString::fromLatin1(binding.name));
}
