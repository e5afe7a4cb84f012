/*
 * Converts the message to UTF-8 on demand and keeps the bytes in m_cache, because the pointer
 * what() returns must outlive the call.
 */
#include "platform/base/Errors.h"

const char *Exception::what() const noexcept
{
    if (m_cache.isEmpty())
        m_cache = m_message.toUtf8();
    return m_cache.constData();
}
