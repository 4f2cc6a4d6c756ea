#pragma once

class CDocument;
class CSingleDocTemplate;
struct CRuntimeClass;

// What a frame needs to make its client when the document template creates it:
// the class of the view to make and the document to attach it to.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CSingleDocTemplate* m_pNewDocTemplate = nullptr;
};
